#pragma once

// One running instance per user and name (the editor's fixed name, or the downloader's name made
// from its path). A second start hands a short message, such as a file to open or an empty "come
// to the front", to the running instance instead of using the clipboard, which stays the user's.

#include "mailbox.h"

#include <QObject>
#include <QString>

namespace kdr {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        soPrimary,   // this process is the instance now and receives messages
        soDelivered, // another instance runs and has the message
        soFailed,    // neither: the lock cannot be made, or its holder does not answer
    };

    explicit SingleInstance(const QString& name, QObject* parent = nullptr);

    // Becomes the instance, or else hands message to the running one. An instance that dies
    // leaves nothing that blocks the next start.
    Outcome Start(const QString& message);
    bool IsPrimary() const;

signals:
    void messageReceived(const QString& message);

private:
    QString m_basePath;
    Mailbox m_mailbox;
};

} // namespace kdr
