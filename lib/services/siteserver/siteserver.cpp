#include "siteserver.h"

#include "daynumber.h"
#include "qevutils.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace kdr {

namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

// IMF-fixdate, built by hand because strftime names days and months in the process locale.
std::string HttpDate(std::filesystem::file_time_type time) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(file_clock::to_sys(time));
    const auto days = floor<std::chrono::days>(seconds);
    const long long secondOfDay = (seconds - days).count();
    const DayNumber day = ToDayNumber(1970, 1, 1) + static_cast<DayNumber>(days.time_since_epoch().count());
    const CivilDate date = FromDayNumber(day);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02lld:%02lld:%02lld GMT", kDays[DayOfWeek(day)],
                  date.day, kMonths[date.month - 1], date.year, secondOfDay / 3600, secondOfDay / 60 % 60,
                  secondOfDay % 60);
    return text;
}

// The path below the root that a decoded request path names; empty when it is malformed or could leave
// the root (parent steps, absolute or drive paths, backslashes, NULs).
std::filesystem::path RelativePath(std::string_view path) {
    if (path.size() < 2 || path.front() != '/') return {};
    path.remove_prefix(1);
    if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return {};
    std::filesystem::path result;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (segment.empty() || segment == "." || segment == "..") return {};
        result /= segment;
        if (slash == std::string_view::npos) return result;
        path.remove_prefix(slash + 1);
    }
}

const char* ContentType(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".htm" || extension == ".html") return "text/html";
    if (extension == ".txt") return "text/plain";
    return "application/octet-stream";
}

} // namespace

SiteServer::SiteServer(std::filesystem::path root) : m_root(std::move(root)) {}

SiteServer::~SiteServer() {
    Stop();
}

bool SiteServer::Start(int port) {
    if (m_server) return false;
    auto server = std::make_unique<httplib::Server>();
    // Clients keep one connection for many files; the default would close it after five requests.
    server->set_keep_alive_max_count(100000);
    // Headers and body leave in separate writes; Nagle's delay would hold each answer on a kept connection.
    server->set_tcp_nodelay(true);
    // The library's default adds SO_REUSEPORT, which lets a second server share the port and take requests.
    server->set_socket_options([]([[maybe_unused]] socket_t socket) {
#ifndef _WIN32
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
#endif
    });
    server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    });
    const std::string host = "127.0.0.1";
    const int bound =
        port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) return false;
    m_server = std::move(server);
    m_port = bound;
    m_thread = std::thread([listening = m_server.get()] { listening->listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so Stop() right after Start() would hang otherwise.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void SiteServer::Stop() {
    if (!m_server) return;
    m_server->stop();
    m_thread.join();
    m_server.reset();
    m_port = 0;
}

std::string SiteServer::Address() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void SiteServer::AddHandler(const std::string& path, Handler handler) {
    const std::lock_guard lock(m_handlersLock);
    m_handlers[path] = std::move(handler);
}

void SiteServer::HideFolder(const std::string& name) {
    m_hidden.push_back(LowerCase(name));
}

void SiteServer::Answer(const httplib::Request& request, httplib::Response& response) const {
    Handler handler;
    {
        const std::lock_guard lock(m_handlersLock);
        const auto found = m_handlers.find(request.path);
        if (found != m_handlers.end()) handler = found->second;
    }
    if (handler)
        handler(request, response);
    else
        ServeFile(request.path, response);
}

void SiteServer::ServeFile(const std::string& path, httplib::Response& response) const {
    const std::filesystem::path relative = RelativePath(path);
    if (relative.empty()) {
        response.status = 400;
        return;
    }
    // Checked per request, so files that appear later are hidden as well; the path is decoded and
    // free of parent steps by now, and a case-blind file system must not open a door either.
    if (std::find(m_hidden.begin(), m_hidden.end(), LowerCase(relative.begin()->string())) !=
        m_hidden.end()) {
        response.status = 404;
        return;
    }
    const std::filesystem::path file = m_root / relative;
    std::error_code sizeError, timeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    const auto modified = std::filesystem::last_write_time(file, timeError);
    auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (sizeError || timeError || !std::filesystem::is_regular_file(file) || !*stream) {
        response.status = 404;
        return;
    }
    response.set_header("Last-Modified", HttpDate(modified));
    // The library sends no length for an empty provider, and a file without length counts as missing.
    if (size == 0) return response.set_content(std::string(), ContentType(file));
    response.set_content_provider(
        size, ContentType(file), [stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            char piece[kPieceSize];
            stream->seekg(static_cast<std::streamoff>(offset));
            stream->read(piece, static_cast<std::streamsize>(std::min(length, sizeof piece)));
            const auto count = static_cast<std::size_t>(stream->gcount());
            // A file that shrank while being sent ends the answer short rather than padded.
            return count > 0 && sink.write(piece, count);
        });
}

} // namespace kdr
