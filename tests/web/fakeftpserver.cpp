/*
 * Plays the server side of FTP over real sockets on a thread of its own. Serve takes control
 * connections one after another; Session reads and records each command line and sends back what
 * Answer returns. A transfer needs two commands in order: EPSV opens a listener for the data, then
 * RETR or STOR accepts one connection on it and uses it up. The files and the command list are
 * shared with the test's thread under m_lock, and m_stop ends the polling waits.
 */
#include "fakeftpserver.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace kdr::test {

namespace {

// Binds to port 0, left by the zeroed address, so the system picks a free port and parallel test
// runs do not collide. getsockname then reads the chosen port back for the caller.
int Listen(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("fake FTP server cannot listen");
    port = ntohs(address.sin_port);
    return fd;
}

// Waits for a connection while checking the stop flag; -1 when stopped.
int AcceptWhile(int listener, const std::atomic<bool>& stop) {
    // Each poll waits at most 20 ms, so a stop is noticed soon even when no client comes.
    pollfd wait{listener, POLLIN, 0};
    while (!stop)
        if (::poll(&wait, 1, 20) > 0) return ::accept(listener, nullptr, nullptr);
    return -1;
}

// Reads one byte at a time, so nothing after the line end is taken from the next command. Returns
// false on a stop, an error or a closed connection, and a line without its \n is then not used.
bool ReadLine(int fd, std::string& line, const std::atomic<bool>& stop) {
    line.clear();
    pollfd wait{fd, POLLIN, 0};
    char ch = 0;
    while (!stop) {
        if (::poll(&wait, 1, 20) <= 0) continue;
        if (::recv(fd, &ch, 1, 0) != 1) return false;
        if (ch == '\n') return true;
        if (ch != '\r') line += ch;
    }
    return false;
}

void SendAll(int fd, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client into an error result; the signal would end the whole test program.
        const ssize_t count = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return;
        sent += static_cast<std::size_t>(count);
    }
}

// A name with a leading slash is already a full path. The root is a special case, so that "/" and
// "x" give "/x" and not "//x". Dots such as ".." are not resolved.
std::string Join(const std::string& folder, const std::string& name) {
    if (name.starts_with('/')) return name;
    return (folder == "/" ? std::string() : folder) + '/' + name;
}

} // namespace

// Members are set up in the order the header declares them. m_port must come before m_listener,
// whose Listen call writes it, and m_thread must stay last, because Serve uses the others at once.
FakeFtpServer::FakeFtpServer() : m_listener(Listen(m_port)), m_thread([this] { Serve(); }) {}

// The thread must end before the listener is closed, since it may still be polling it.
FakeFtpServer::~FakeFtpServer() {
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

std::string FakeFtpServer::Host() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

void FakeFtpServer::PutFile(const std::string& path, const std::string& content) {
    const std::lock_guard lock(m_lock);
    m_files[path] = content;
}

std::string FakeFtpServer::File(const std::string& path) const {
    const std::lock_guard lock(m_lock);
    const auto found = m_files.find(path);
    return found == m_files.end() ? std::string() : found->second;
}

bool FakeFtpServer::HasFile(const std::string& path) const {
    const std::lock_guard lock(m_lock);
    return m_files.contains(path);
}

// Returns a copy, as the server thread may add to the list at the same time.
std::vector<std::string> FakeFtpServer::Commands() const {
    const std::lock_guard lock(m_lock);
    return m_commands;
}

void FakeFtpServer::Serve() {
    for (int control; (control = AcceptWhile(m_listener, m_stop)) >= 0;) {
        Session(control);
        ::close(control);
    }
}

void FakeFtpServer::Session(int control) {
    std::string folder = "/home";
    int passive = -1;
    SendAll(control, "220 fake\r\n");
    for (std::string line; ReadLine(control, line, m_stop);) {
        const std::size_t space = line.find(' ');
        const std::string verb = line.substr(0, space);
        // Only the first blank separates, so a file name may hold blanks itself: "STOR upload
        // me.dat" gives "upload me.dat".
        const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
        {
            // The lock must be released before Answer, which takes the same non-recursive mutex.
            // Recording comes before the reply, so a client that has its answer will find the
            // command in the list.
            const std::lock_guard lock(m_lock);
            m_commands.push_back(line);
        }
        SendAll(control, Answer(control, verb, argument, folder, passive) + "\r\n");
        if (verb == "QUIT") break;
    }
    // Closes a data listener that was opened but never used for a transfer.
    if (passive >= 0) ::close(passive);
}

// Returns the final reply without its line end. The lock is held to the end, transfer included, so
// other threads never see a half-stored file. The folder and passive belong to the session and are
// changed in place.
std::string FakeFtpServer::Answer(int control, const std::string& verb, const std::string& argument,
                                  std::string& folder, int& passive) {
    const std::string path = Join(folder, argument);
    const std::lock_guard lock(m_lock);
    if (verb == "USER") return "331 password please";
    if (verb == "PASS") return argument == "secret" ? "230 in" : "530 wrong password";
    if (verb == "PWD") return "257 \"" + folder + "\"";
    if (verb == "TYPE" || verb == "NOOP") return "200 ok";
    if (verb == "QUIT") return "221 bye";
    if (verb == "REST") return "350 ok";
    if (verb == "CWD") {
        if (!m_folders.contains(path)) return "550 no such folder";
        folder = path;
        return "250 ok";
    }
    if (verb == "SIZE") {
        const auto found = m_files.find(path);
        return found == m_files.end() ? "550 no such file" : "213 " + std::to_string(found->second.size());
    }
    if (verb == "DELE") return m_files.erase(path) == 1 ? "250 deleted" : "550 no such file";
    if (verb == "EPSV") {
        // A repeated EPSV replaces the listener that was not used.
        if (passive >= 0) ::close(passive);
        int port = 0;
        passive = Listen(port);
        // libcurl 7.88 leaves the data connection to its next one-second poll when this answer comes at
        // once; a short pause keeps the tests quick.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return "229 passive (|||" + std::to_string(port) + "|)";
    }
    const bool retrieve = verb == "RETR";
    if ((!retrieve && verb != "STOR") || passive < 0) return "502 not implemented";
    if (retrieve && !m_files.contains(path)) return "550 no such file";
    // Must go out before the data connection is served, so it is sent here; the returned text is
    // the reply that closes the transfer.
    SendAll(control, "150 data follows\r\n");
    const int data = AcceptWhile(passive, m_stop);
    ::close(passive);
    // Marks the listener as used up: Session will not close it again, and the next transfer needs
    // its own EPSV.
    passive = -1;
    if (data < 0) return "425 no data connection";
    if (retrieve) {
        SendAll(data, m_files[path]);
    } else {
        std::string received;
        char piece[4096];
        // The client ends an upload by closing the data connection, which makes recv return 0. The
        // file is stored only after that, in one step.
        for (ssize_t count; (count = ::recv(data, piece, sizeof piece, 0)) > 0;)
            received.append(piece, static_cast<std::size_t>(count));
        m_files[path] = received;
    }
    ::close(data);
    return "226 done";
}

} // namespace kdr::test
