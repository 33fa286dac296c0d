/*
 * Gives the site tests a fresh temporary folder per test, filled with inputs that BuildSite
 * accepts. Tests change files under Root or fields of Options before building, then read the
 * results back with ReadBytes. The byte helpers use binary mode, so line ends are kept exactly.
 */
#pragma once

// Sample histories in a temporary folder with an abbreviations file covering them.

#include "samplehistories.h"
#include "sitebuilder.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kdr::test {

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
// A missing file reads as empty text, the same as an empty file.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SiteTest : public ::testing::Test {
protected:
    // May be called again within a test to restore the sample files.
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        std::string error;
        ASSERT_FALSE(WriteSampleHistories(Histories().string(), error).empty()) << error;
        WriteBytes(Abbrev(), "can=Canada\r\noh=Ohio\r\npa=Pennsylvania\r\ntx=Texas\r\nus=United States\r\n");
    }

    std::filesystem::path Root() const { return temp.path().toStdString(); }
    std::filesystem::path Histories() const { return Root() / "histories"; }
    std::filesystem::path Abbrev() const { return Root() / "abbrev.dat"; }
    // Not created by SetUp, so a test can tell from its absence that a refused build wrote
    // nothing.
    std::filesystem::path Out() const { return Root() / "site"; }

    tSiteBuildOptions Options() const {
        tSiteBuildOptions options;
        options.histories = Histories();
        options.abbrev = Abbrev();
        options.out = Out();
        return options;
    }

    QTemporaryDir temp;
};

} // namespace kdr::test
