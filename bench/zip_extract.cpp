// Extracting every entry of a set of 600 history-like files held in memory: our reader against libzip
// reading the same bytes and against the unzip command reading the archive from a file.

#include "qevzip.h"
#include "sampledata.h"
#include "zipwriter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <zip.h>

namespace {

struct tSet {
    std::string archive;
    std::size_t bytes = 0;
    std::string path;

    tSet() {
        kdr::tZipWriter writer;
        const kdr::tDosDateTime stamp = kdr::PackDosDateTime({2024, 5, 6, 7, 8, 10});
        for (std::uint32_t i = 0; i < 600; ++i) {
            const std::string data = kdr::ziptest::HistoryLikeBytes(i, 1000 + i * 37 % 5000);
            writer.Add("hist/h" + std::to_string(i) + ".kdr", data, stamp);
            bytes += data.size();
        }
        archive = writer.Bytes();
        path = (std::filesystem::temp_directory_path() / "kdr_bench_zip_XXXXXX").string();
        const int fd = mkstemp(path.data());
        if (fd < 0) throw std::runtime_error("bench_zip: no temporary file");
        close(fd);
        std::ofstream(path, std::ios::binary) << archive;
    }
    ~tSet() { std::remove(path.c_str()); }
};

const tSet& Set() {
    static const tSet set;
    return set;
}

void BM_QevZipExtractAll(benchmark::State& state) {
    const tSet& set = Set();
    for (auto _ : state) {
        kdr::tQevZipFile zip;
        if (!zip.Open(set.archive)) throw std::runtime_error("bench_zip: archive not read");
        for (int i = 0; i < zip.EntryCount(); ++i)
            benchmark::DoNotOptimize(zip.ExtractFile(i));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.bytes));
}
BENCHMARK(BM_QevZipExtractAll)->Unit(benchmark::kMillisecond);

void BM_LibzipExtractAll(benchmark::State& state) {
    const tSet& set = Set();
    for (auto _ : state) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(set.archive.data(), set.archive.size(), 0, &error);
        zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
        if (!zip) throw std::runtime_error("bench_zip: libzip did not open the archive");
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
            zip_stat_t stat;
            zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
            std::string data(stat.size, '\0');
            zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
            if (!file || zip_fread(file, data.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
                throw std::runtime_error("bench_zip: libzip did not extract an entry");
            zip_fclose(file);
            benchmark::DoNotOptimize(data);
        }
        zip_discard(zip);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.bytes));
}
BENCHMARK(BM_LibzipExtractAll)->Unit(benchmark::kMillisecond);

void BM_UnzipCommand(benchmark::State& state) {
    const tSet& set = Set();
    const std::string command = "unzip -p '" + set.path + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) throw std::runtime_error("bench_zip: unzip failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.bytes));
}
BENCHMARK(BM_UnzipCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
