#include "corruption.h"

#include "qevzip.h"

#include <gtest/gtest.h>

namespace kdr::ziptest {

void ExpectNoWrongBytes(const std::string& archive, const std::vector<std::string>& contents) {
    std::vector<std::size_t> wrong;
    int refused = 0;
    for (std::size_t pos = 0; pos < archive.size(); ++pos)
        for (const unsigned char mask : {0xFFu, 0x01u}) {
            std::string changed = archive;
            changed[pos] = static_cast<char>(changed[pos] ^ mask);
            tQevZipFile zip;
            if (!zip.Open(changed)) {
                ++refused;
                continue;
            }
            ASSERT_EQ(static_cast<std::size_t>(zip.EntryCount()), contents.size()) << "byte " << pos;
            for (int i = 0; i < zip.EntryCount(); ++i)
                try {
                    if (zip.ExtractFile(i) != contents[static_cast<std::size_t>(i)]) wrong.push_back(pos);
                } catch (const EZipError&) {
                    ++refused;
                }
        }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " changed archives gave wrong bytes, first at byte "
                               << wrong.front();
    // Changes to names, versions or comments are harmless; changes to data and sizes must be caught.
    EXPECT_GT(refused, 0);
}

} // namespace kdr::ziptest
