#pragma once

// Just enough of an FTP server on 127.0.0.1 for libcurl's passive transfers: one control connection at
// a time, files held in memory, folders "/", "/home" (the login folder) and "/home/sub".

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kdr::test {

class FakeFtpServer {
public:
    FakeFtpServer();
    ~FakeFtpServer();
    FakeFtpServer(const FakeFtpServer&) = delete;
    FakeFtpServer& operator=(const FakeFtpServer&) = delete;

    // "127.0.0.1:<port>"
    std::string Host() const;
    void PutFile(const std::string& path, const std::string& content);
    // Empty when there is no such file.
    std::string File(const std::string& path) const;
    bool HasFile(const std::string& path) const;
    std::vector<std::string> Commands() const;

private:
    void Serve();
    void Session(int control);
    std::string Answer(int control, const std::string& verb, const std::string& argument, std::string& folder,
                       int& passive);

    int m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_files;
    const std::set<std::string> m_folders{"/", "/home", "/home/sub"};
    std::vector<std::string> m_commands;
    std::thread m_thread;
};

} // namespace kdr::test
