/*
 * Tells the other members of a channel that something changed, using one mailbox per member in a
 * folder shared by the channel. Send finds the members by their lock files and posts this member's
 * id to each; on the other side the mailbox hands the message to Take, which emits received.
 */
#include "broadcast.h"

#include "runtimefolder.h"

#include <QDir>
#include <QRandomGenerator>

namespace kdr {

namespace {

const QString kLockSuffix = QStringLiteral(".lock");
constexpr int kPostTimeoutMs = 1000;

QString RandomId() {
    return QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
}

QString ChannelFolder(const QString& channel) {
    return RuntimeSubfolder(QStringLiteral("b-") + NameTag(channel));
}

QString MemberPath(const QString& folder, const QString& id) {
    // An empty folder must give an empty path, not one directly under the root.
    return folder.isEmpty() ? QString() : folder + u'/' + id;
}

} // namespace

// The mailbox path is built from m_folder and m_id, so these must stay declared before m_mailbox.
Broadcast::Broadcast(const QString& channel, QObject* parent)
    : QObject(parent), m_folder(ChannelFolder(channel)), m_id(RandomId()),
      m_mailbox(MemberPath(m_folder, m_id)) {
    // Connected before opening, so that no early message is missed.
    connect(&m_mailbox, &Mailbox::received, this, &Broadcast::Take);
    m_mailbox.Open();
}

bool Broadcast::IsListening() const {
    return m_mailbox.IsOpen();
}

QString Broadcast::Id() const {
    return m_id;
}

int Broadcast::Send() {
    if (m_folder.isEmpty()) return 0;
    const QDir folder(m_folder);
    int reached = 0;
    for (const QString& lockName : folder.entryList({u'*' + kLockSuffix}, QDir::Files)) {
        const QString id = lockName.chopped(kLockSuffix.size());
        if (id == m_id) continue;
        const QString member = MemberPath(m_folder, id);
        // A stale box is removed and not counted as reached.
        if (Mailbox::RemoveIfStale(member)) continue;
        if (Mailbox::Post(member, m_id.toUtf8(), kPostTimeoutMs)) ++reached;
    }
    return reached;
}

void Broadcast::Take(const QByteArray& message) {
    const QString sender = QString::fromUtf8(message);
    if (sender != m_id) emit received(sender);
}

} // namespace kdr
