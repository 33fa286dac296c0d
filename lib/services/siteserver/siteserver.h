#pragma once

// Serves the files below one folder over HTTP on 127.0.0.1 only, from a thread of its own.

#include <filesystem>
#include <functional>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kdr {

class SiteServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit SiteServer(std::filesystem::path root);
    ~SiteServer();
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    // Port 0 takes any free port. False when the port cannot be bound or the server runs already.
    bool Start(int port = 0);
    // Waits for answers under way, and for kept-alive connections to close or idle out (5 s at most).
    void Stop();
    bool IsRunning() const { return m_server != nullptr; }
    // The bound port, 0 when stopped.
    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string Address() const;

    // Answers GET and HEAD for exactly this decoded path instead of any file; allowed while running.
    void AddHandler(const std::string& path, Handler handler);
    // Answers 404 to every request below this top folder, whatever its case; call before Start.
    void HideFolder(const std::string& name);

private:
    void Answer(const httplib::Request& request, httplib::Response& response) const;
    void ServeFile(const std::string& path, httplib::Response& response) const;

    std::filesystem::path m_root;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_handlersLock;
    std::map<std::string, Handler> m_handlers;
    std::vector<std::string> m_hidden; // lower case
};

} // namespace kdr
