// Archives made by Info-ZIP zip and Python's zipfile, written by make_archives.py at test time.

#include "corruption.h"
#include "qevzip.h"
#include "sampledata.h"
#include "zipwriter.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <stdlib.h>
#include <string>

namespace kdr {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ExternalArchives : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string folder = (fs::temp_directory_path() / "kdr_zip_XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        s_folder = folder;
        const std::string command = "python3 '" KDR_ZIP_SCRIPT "' '" + folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(s_folder, ignored);
    }

    static std::set<std::string> ListedNames(const std::string& archive) {
        std::ifstream in(s_folder / (archive + ".list"));
        std::set<std::string> names;
        for (std::string line; std::getline(in, line);)
            names.insert(line);
        return names;
    }
    static std::string Source(const std::string& name) {
        return name.ends_with('/') ? std::string() : ReadBytes(s_folder / "src" / name);
    }

    static inline fs::path s_folder;
};

constexpr tZipDateTime kZipStamp{2020, 1, 2, 3, 4, 6};
constexpr tZipDateTime kPyStamp{2021, 3, 4, 5, 6, 8};

struct tArchiveCase {
    const char* file;
    tZipDateTime stamp;
    bool small;      // under 4 104 bytes
    bool descriptor; // some entry keeps its sizes in a data descriptor
    bool stored;     // some non-empty entry is stored
};

const tArchiveCase kArchives[] = {
    {"zip_small.zip", kZipStamp, true, false, true},
    {"zip_large.zip", kZipStamp, false, false, true},
    {"zip_stored.zip", kZipStamp, true, false, true},
    {"zip_comment.zip", kZipStamp, false, false, true},
    {"zip_pipe.zip", kZipStamp, false, true, false},
    {"zip_sfx_adjusted.zip", kZipStamp, false, false, true},
    {"zip_sfx_raw.zip", kZipStamp, false, false, true},
    {"py_small.zip", kPyStamp, true, false, false},
    {"py_deflated.zip", kPyStamp, false, false, false},
    {"py_stored.zip", kPyStamp, false, false, true},
    {"py_stream.zip", kPyStamp, false, true, true},
    {"py_stream_small.zip", kPyStamp, true, true, true},
    {"py_comment_signature.zip", kPyStamp, false, false, false},
    {"py_sfx.zip", kPyStamp, false, false, false},
};

TEST_F(ExternalArchives, ExtractsEveryEntryWithItsNameSizeAndStamp) {
    for (const tArchiveCase& c : kArchives) {
        SCOPED_TRACE(c.file);
        const std::string archive = ReadBytes(s_folder / c.file);
        EXPECT_EQ(archive.size() < 4104, c.small);
        tQevZipFile zip;
        ASSERT_TRUE(zip.Open(archive));
        std::set<std::string> names;
        bool descriptor = false, stored = false;
        for (int i = 0; i < zip.EntryCount(); ++i) {
            const TFileIndexEntry& entry = zip.GetEntry(i);
            names.insert(entry.name);
            descriptor |= (entry.flags & 0x08) != 0;
            stored |= entry.method == 0 && entry.uncompressedSize > 0;
            const std::string expected = Source(entry.name);
            EXPECT_EQ(entry.uncompressedSize, expected.size()) << entry.name;
            EXPECT_EQ(UnpackDosDateTime(entry.Stamp()), c.stamp) << entry.name;
            EXPECT_EQ(zip.ExtractFile(i), expected) << entry.name;
        }
        EXPECT_EQ(names, ListedNames(c.file));
        EXPECT_EQ(descriptor, c.descriptor);
        EXPECT_EQ(stored, c.stored);
    }
}

TEST_F(ExternalArchives, AChangedByteNeverGivesWrongBytes) {
    for (const char* file : {"zip_stored.zip", "py_stream_small.zip", "zip_small.zip"}) {
        SCOPED_TRACE(file);
        const std::string archive = ReadBytes(s_folder / file);
        tQevZipFile zip;
        ASSERT_TRUE(zip.Open(archive));
        std::vector<std::string> contents;
        for (int i = 0; i < zip.EntryCount(); ++i)
            contents.push_back(Source(zip.GetEntry(i).name));
        ziptest::ExpectNoWrongBytes(archive, contents);
    }
}

TEST_F(ExternalArchives, UnzipAcceptsWhatTheWriterMakes) {
    tZipWriter writer;
    writer.Add("hist/a.kdr", ziptest::HistoryLikeBytes(1, 5000), PackDosDateTime(kZipStamp));
    writer.Add("b.bin", ziptest::RandomBytes(2, 3000), PackDosDateTime(kPyStamp), zmStored);
    writer.Add("empty.kdr", "", PackDosDateTime(kPyStamp));
    writer.SetComment("Set of the week");
    const fs::path path = s_folder / "written.zip";
    std::ofstream(path, std::ios::binary) << writer.Bytes();
    const std::string command = "unzip -tqq '" + path.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace
} // namespace kdr
