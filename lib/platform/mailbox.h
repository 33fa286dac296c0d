#pragma once

// A running program's mailbox at a base path: the lock file <base>.lock says its owner lives, the
// local socket <base>.sock is where it reads messages. The owner takes the lock before it listens
// and stops listening before it drops the lock, so a lock whose owner died marks a stale box.

#include <QByteArray>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace kdr {

class Mailbox : public QObject {
    Q_OBJECT

public:
    // Longest message accepted; anything longer is dropped unread.
    static constexpr qint32 kMaxMessage = 64 * 1024;

    explicit Mailbox(const QString& basePath, QObject* parent = nullptr);
    ~Mailbox() override;

    // Takes the lock and listens; false when a live process holds the box or it cannot be made.
    bool Open();
    bool IsOpen() const;

    // Hands one message to the box at basePath; false when nobody listens there in timeoutMs.
    static bool Post(const QString& basePath, const QByteArray& message, int timeoutMs);
    // Removes the files of a box whose owner died; true when it did.
    static bool RemoveIfStale(const QString& basePath);

signals:
    void received(const QByteArray& message);

private:
    void Accept();

    QString m_basePath;
    QLockFile m_lock;
    QLocalServer m_server;
};

} // namespace kdr
