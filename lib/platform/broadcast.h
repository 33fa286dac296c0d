#pragma once

// A change notice that reaches every running program of the family of the same user and no one
// else, as a broadcast window message does on Windows. Each program that joins a channel keeps a
// mailbox in a private folder of the runtime folder named after the channel; a sender posts its
// identity to every other mailbox there and clears the boxes of programs that died.

#include "mailbox.h"

#include <QObject>
#include <QString>

namespace kdr {

class Broadcast : public QObject {
    Q_OBJECT

public:
    // Joins the channel (for instance "ZentavoAbbrevChanged") and starts listening.
    explicit Broadcast(const QString& channel, QObject* parent = nullptr);

    bool IsListening() const;
    // This program's identity in the channel; it travels with every notice it sends.
    QString Id() const;
    // Notifies every other member; returns how many were reached.
    int Send();

signals:
    // A notice from another program; never one of our own.
    void received(const QString& senderId);

private:
    void Take(const QByteArray& message);

    QString m_folder;
    QString m_id;
    Mailbox m_mailbox;
};

} // namespace kdr
