/*
 * Settles at start-up whether this process receives messages or hands its own to the one that
 * does. Start alternates between opening the mailbox and posting to it until one works or time
 * runs out. Later messages come in through the mailbox's signal and go out as messageReceived,
 * decoded from UTF-8.
 */
#include "singleinstance.h"

#include "runtimefolder.h"

#include <QDeadlineTimer>
#include <QThread>

namespace kdr {

namespace {

// The running instance may be between taking its lock and listening, or just ending; trying
// again for a short while covers both.
constexpr int kStartTimeoutMs = 3000;
constexpr int kRoundPauseMs = 50;

QString InstancePath(const QString& name) {
    const QString folder = RuntimeFolder();
    // Hashing lets the name be any text, even a path with separators.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/i-") + NameTag(name);
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_basePath(InstancePath(name)), m_mailbox(m_basePath) {
    connect(&m_mailbox, &Mailbox::received, this,
            [this](const QByteArray& message) { emit messageReceived(QString::fromUtf8(message)); });
}

SingleInstance::Outcome SingleInstance::Start(const QString& message) {
    if (m_basePath.isEmpty()) return Outcome::soFailed;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    do {
        // Tried first in every round, so that this process takes over if the running instance ends
        // meanwhile.
        if (m_mailbox.Open()) return Outcome::soPrimary;
        const int left = static_cast<int>(deadline.remainingTime());
        if (Mailbox::Post(m_basePath, message.toUtf8(), left)) return Outcome::soDelivered;
        QThread::msleep(kRoundPauseMs);
    } while (!deadline.hasExpired());
    return Outcome::soFailed;
}

bool SingleInstance::IsPrimary() const {
    return m_mailbox.IsOpen();
}

} // namespace kdr
