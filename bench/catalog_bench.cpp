// The catalogue of a folder of 1 000 history files: cold (no cache) against reading the first 256
// bytes of every file, and warm (current cache) against listing the folder with the time stamps.

#include "samplehistories.h"
#include "stateabbrev.h"
#include "ukdrlist2.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kdr;
namespace fs = std::filesystem;

// With twenty files to a location this makes fifty two-letter codes. The naming scheme in Bench()
// has room for 26 * 26 codes, so 13 520 files is the most it can name without going past 'z' in
// the first letter.
constexpr int kFiles = 1000;

// Members are destroyed in reverse order, so the store goes before the temporary folder it was set
// up with is removed.
struct Setup {
    QTemporaryDir root;
    QString folder;
    std::unique_ptr<tStateAbbrev> store;
};

// Fifty locations of twenty games each, every file a sample 6/49 history of some 1 500 drawings.
Setup& Bench() {
    // Qt keeps references to argc and argv for as long as the application object lives, so they
    // are static and declared before it.
    static int argc = 1;
    static char name[] = "bench_catalog";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // Built once, on the first call from whichever benchmark runs first, and shared by the rest.
    // It is made after the application object and so destroyed before it.
    static Setup setup = [] {
        Setup s;
        const QString root = s.root.path();
        // Set before the store and any catalogue are made, so that these variables already name
        // places below the temporary root by then.
        for (const char* variable : {"KDR_COMMON_DOCUMENTS", "KDR_COMMON_APPDATA", "KDR_RUNTIME_DIR",
                                     "XDG_CONFIG_HOME", "XDG_DATA_HOME", "KDR_LOG_DIR"})
            qputenv(variable, (root + u'/' + QString::fromLatin1(variable)).toUtf8());
        // The closing slash matters: file names here and the cache name in CachePath() are
        // appended without a separator.
        s.folder = root + QStringLiteral("/hist/");
        fs::create_directories(s.folder.toStdString());
        tKdr history;
        BuildSampleHistory(SampleGames().front(), history);
        // Serialised once and written a thousand times: the files differ in name only, so each
        // costs the same to read.
        const std::vector<std::uint8_t> image = history.SaveToBytes();
        QByteArray abbrev;
        for (int i = 0; i < kFiles; ++i) {
            // The location changes every twenty files: i = 0 to 19 give "aa", i = 520 gives 26 and
            // so "ba", and i = 999 gives 49, which is 1 * 26 + 23 and so "bx".
            const std::string location{static_cast<char>('a' + i / 20 / 26),
                                       static_cast<char>('a' + i / 20 % 26)};
            // One line per location, added at the first of its twenty files, such as "aa=Location
            // aa".
            if (i % 20 == 0) abbrev += QByteArray::fromStdString(location + "=Location " + location + "\r\n");
            char base[16];
            // The numbers run from 0600 to 0619 within each location, so the first file is
            // "aa0600" and no name occurs twice.
            std::snprintf(base, sizeof base, "%s%04d", location.c_str(), i % 20 + 600);
            QFile file(s.folder + QString::fromLatin1(base) + QStringLiteral(".kdr"));
            file.open(QIODevice::WriteOnly);
            file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
        }
        const QString docs = root + QStringLiteral("/KDR_COMMON_DOCUMENTS/zentavo/");
        fs::create_directories(docs.toStdString());
        QFile abbrevFile(docs + QStringLiteral("abbrev.dat"));
        abbrevFile.open(QIODevice::WriteOnly);
        abbrevFile.write(abbrev);
        // Closed by hand because the object lives to the end of the lambda, and the buffered text
        // has to be on disk before the store is made below.
        abbrevFile.close();
        tAbbrevSetup abbrevSetup;
        abbrevSetup.fallbackFolder = root;
        s.store = std::make_unique<tStateAbbrev>(abbrevSetup);
        return s;
    }();
    return setup;
}

std::string CachePath() {
    return Bench().folder.toStdString() + TKdrList2::kCacheName;
}

void BM_CatalogCold(benchmark::State& state) {
    Setup& s = Bench();
    for (auto _ : state) {
        // Removing a file that does not exist is no error, so the first round needs no special
        // case. The removal itself is inside the measured time here.
        fs::remove(CachePath());
        // The list ends with the loop body, so what its destructor does is timed as well.
        const TKdrList2 list(s.folder, s.store.get(), tProgramRole::prEditor);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetLabel("reads every header, writes the cache");
}

// The same without the cache write at the end, which waits for the disk.
void BM_CatalogColdReading(benchmark::State& state) {
    Setup& s = Bench();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(CachePath());
        state.ResumeTiming();
        // Held by pointer so that its destruction can be moved into the paused stretch below,
        // which a local object would not allow.
        auto list = std::make_unique<TKdrList2>(s.folder, s.store.get(), tProgramRole::prEditor);
        benchmark::DoNotOptimize(list->Count());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

void BM_ReadAllHeaders(benchmark::State& state) {
    const std::string folder = Bench().folder.toStdString();
    char header[256];
    for (auto _ : state) {
        int read = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            // Other files in the folder, such as the catalogue's cache, are not part of the
            // comparison.
            if (entry.path().extension() != ".kdr") continue;
            std::FILE* file = std::fopen(entry.path().c_str(), "rb");
            // Adds one for each file that yields the full 256 bytes; the cast applies to the byte
            // count, before the comparison.
            read += static_cast<int>(std::fread(header, 1, sizeof header, file)) == 256;
            std::fclose(file);
        }
        benchmark::DoNotOptimize(read);
    }
}

// A first list is made and destroyed before the loop, so the cache is there and current when
// timing starts, whichever benchmarks ran earlier.
void BM_CatalogWarm(benchmark::State& state) {
    Setup& s = Bench();
    { const TKdrList2 prime(s.folder, s.store.get(), tProgramRole::prEditor); }
    for (auto _ : state) {
        const TKdrList2 list(s.folder, s.store.get(), tProgramRole::prEditor);
        benchmark::DoNotOptimize(list.Count());
        // A round that had to read a header did not take the warm path, and its time must not pass
        // for a warm one.
        if (!list.FilesRead().isEmpty()) state.SkipWithError("a current cache read headers");
    }
}

void BM_ListFolderWithTimes(benchmark::State& state) {
    const std::string folder = Bench().folder.toStdString();
    for (auto _ : state) {
        // Summing the lowest bit of every stamp gives the loop a result that depends on each of
        // them, without risk of overflow.
        std::size_t stamps = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            stamps += static_cast<std::size_t>(entry.last_write_time().time_since_epoch().count() & 1);
        benchmark::DoNotOptimize(stamps);
    }
}

// Each benchmark brings the folder and cache into the state it needs, so any of them can be run
// alone with a filter.
BENCHMARK(BM_CatalogCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogColdReading)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllHeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFolderWithTimes)->Unit(benchmark::kMillisecond);

} // namespace
