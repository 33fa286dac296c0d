// Fetching many small files from the loopback site: one access object keeping its connection,
// against a new access object (and so a new connection) per file.

#include "siteserver.h"
#include "webaccess.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kFiles = 50;
constexpr std::size_t kFileSize = 2000;

struct Site {
    Site() {
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = std::to_string(i) + ".kdr";
            std::ofstream(folder.path().toStdString() + '/' + name, std::ios::binary)
                << std::string(kFileSize, static_cast<char>('a' + i % 26));
            addresses.push_back(server.Address() + '/' + name);
        }
    }
    QTemporaryDir folder;
    kdr::SiteServer server{folder.path().toStdString()};
    bool started = server.Start();
    std::vector<std::string> addresses;
};

Site& TheSite() {
    static Site site;
    return site;
}

template <typename NextAccess>
void FetchAll(benchmark::State& state, NextAccess next) {
    Site& site = TheSite();
    if (!site.started) {
        state.SkipWithError("the loopback server did not start");
        return;
    }
    for (auto _ : state) {
        for (const std::string& address : site.addresses) {
            kdr::thttpAccess& web = next();
            if (web.GetFile(address).size() != kFileSize) {
                state.SkipWithError(web.ErrorText.c_str());
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_OneAccessObject(benchmark::State& state) {
    kdr::thttpAccess web;
    FetchAll(state, [&]() -> kdr::thttpAccess& { return web; });
}
BENCHMARK(BM_OneAccessObject)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NewAccessPerFile(benchmark::State& state) {
    std::unique_ptr<kdr::thttpAccess> web;
    FetchAll(state, [&]() -> kdr::thttpAccess& {
        web = std::make_unique<kdr::thttpAccess>();
        return *web;
    });
}
BENCHMARK(BM_NewAccessPerFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
