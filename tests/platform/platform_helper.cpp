// A program of the family for the multi-process tests. Modes:
//   listen <channel>           joins the broadcast; prints "ready <id>", "received <sender>";
//                              reads "send" (prints "sent <count>") and "quit" from stdin
//   instance <name> <message>  prints "primary", "delivered" or "failed"; a primary prints
//                              "message [<text>]" for each message and ends on "quit"
//   prefix                     prints the program-files folder

#include "broadcast.h"
#include "shellfolders.h"
#include "singleinstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

void Say(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Calls onLine for every line that arrives on stdin.
template <typename OnLine>
void ReadCommands(QObject* owner, OnLine onLine) {
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, owner);
    const auto pending = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier, pending, onLine] {
        char chunk[256];
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            notifier->setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending->append(chunk, got);
        for (qsizetype end = pending->indexOf('\n'); end >= 0; end = pending->indexOf('\n')) {
            const QString line = QString::fromUtf8(pending->left(end));
            pending->remove(0, end + 1);
            onLine(line);
        }
    });
}

int Listen(const QString& channel) {
    kdr::Broadcast broadcast(channel);
    if (!broadcast.IsListening()) return 2;
    QObject::connect(&broadcast, &kdr::Broadcast::received,
                     [](const QString& sender) { Say(QStringLiteral("received ") + sender); });
    ReadCommands(&broadcast, [&broadcast](const QString& command) {
        if (command == u"send") Say(QStringLiteral("sent ") + QString::number(broadcast.Send()));
        if (command == u"quit") QCoreApplication::quit();
    });
    Say(QStringLiteral("ready ") + broadcast.Id());
    return QCoreApplication::exec();
}

int Instance(const QString& name, const QString& message) {
    kdr::SingleInstance instance(name);
    switch (instance.Start(message)) {
    case kdr::SingleInstance::Outcome::soDelivered:
        Say(QStringLiteral("delivered"));
        return 0;
    case kdr::SingleInstance::Outcome::soFailed:
        Say(QStringLiteral("failed"));
        return 1;
    case kdr::SingleInstance::Outcome::soPrimary:
        break;
    }
    QObject::connect(&instance, &kdr::SingleInstance::messageReceived,
                     [](const QString& text) { Say(QStringLiteral("message [") + text + u']'); });
    ReadCommands(&instance, [](const QString& command) {
        if (command == u"quit") QCoreApplication::quit();
    });
    Say(QStringLiteral("primary"));
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == u"listen" && args.size() == 3) return Listen(args[2]);
    if (mode == u"instance" && args.size() == 4) return Instance(args[2], args[3]);
    if (mode == u"prefix") {
        Say(kdr::ProgramFilesFolder());
        return 0;
    }
    return 64;
}
