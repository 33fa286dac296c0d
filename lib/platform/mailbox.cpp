/*
 * Passes short byte messages between processes over a local socket, with a lock file settling
 * which process owns the address. Open takes the lock, clears a leftover socket and listens;
 * Accept then reads one framed message from each connection and emits received. Post is the
 * sending side and needs only the base path, not a Mailbox object.
 */
#include "mailbox.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QtEndian>

namespace kdr {

namespace {

QString LockPath(const QString& basePath) {
    return basePath + QStringLiteral(".lock");
}

QString SocketPath(const QString& basePath) {
    return basePath + QStringLiteral(".sock");
}

// A box lives as long as its owner: only a dead owner makes a lock stale, never its age.
void ConfigureLock(QLockFile& lock) {
    lock.setStaleLockTime(0);
}

// One message per connection: a 32-bit big-endian length, then the bytes.
QByteArray Frame(const QByteArray& message) {
    // A three-byte message travels as 00 00 00 03 and its bytes, seven in all. The length is
    // needed because a stream socket may deliver a message in pieces.
    QByteArray frame(4, '\0');
    qToBigEndian<qint32>(static_cast<qint32>(message.size()), frame.data());
    return frame + message;
}

} // namespace

Mailbox::Mailbox(const QString& basePath, QObject* parent)
    : QObject(parent), m_basePath(basePath), m_lock(LockPath(basePath)) {
    ConfigureLock(m_lock);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &Mailbox::Accept);
}

Mailbox::~Mailbox() {
    // In the reverse order another process could take the lock while this server still occupies
    // the socket path.
    m_server.close();
    m_lock.unlock();
}

bool Mailbox::Open() {
    if (IsOpen()) return true;
    if (m_basePath.isEmpty() || !m_lock.tryLock(0)) return false;
    // Holding the lock proves any socket left at the path belongs to a dead owner.
    QLocalServer::removeServer(SocketPath(m_basePath));
    if (m_server.listen(SocketPath(m_basePath))) return true;
    // A lock kept here would make the box look owned although nobody listens, and would block
    // other processes.
    m_lock.unlock();
    return false;
}

bool Mailbox::IsOpen() const {
    return m_server.isListening();
}

void Mailbox::Accept() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Runs at each readyRead and consumes nothing until the whole frame is buffered, which is
        // why the length is peeked and not read.
        const auto take = [this, socket] {
            if (socket->bytesAvailable() < 4) return;
            qint32 size = 0;
            socket->peek(reinterpret_cast<char*>(&size), sizeof size);
            size = qFromBigEndian(size);
            if (size < 0 || size > kMaxMessage) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < 4 + size) return;
            socket->skip(4);
            const QByteArray message = socket->read(size);
            socket->disconnectFromServer();
            emit received(message);
        };
        connect(socket, &QLocalSocket::readyRead, this, take);
    }
}

bool Mailbox::Post(const QString& basePath, const QByteArray& message, int timeoutMs) {
    if (message.size() > kMaxMessage) return false;
    // One deadline spans connecting and writing, so the second gets only the time the first left
    // over.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(SocketPath(basePath));
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return false;
    socket.write(Frame(message));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
    }
    socket.disconnectFromServer();
    // The bytes have been written; no answer from the owner is awaited.
    return true;
}

bool Mailbox::RemoveIfStale(const QString& basePath) {
    QLockFile probe(LockPath(basePath));
    ConfigureLock(probe);
    // The lock stays held while the socket is removed, so no new owner can start listening in
    // between.
    if (!probe.tryLock(0)) return false;
    QLocalServer::removeServer(SocketPath(basePath));
    probe.unlock();
    return true;
}

} // namespace kdr
