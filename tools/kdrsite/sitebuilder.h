#pragma once

// Builds the vendor site's tree: the web index, abbreviations, single histories, the three zipped sets,
// the versions file and its test twin, signed installers and packed message files.

#include "siteconfig.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace kdr {

struct tSiteBuildOptions {
    std::filesystem::path histories;
    std::filesystem::path abbrev;
    tSiteConfig config;
    // Base64 Ed25519 secret key that signs the installers; none: they are published unsigned.
    std::string secretKey;
    std::filesystem::path out;
    std::chrono::system_clock::time_point buildTime = std::chrono::system_clock::now();
};

struct tSiteReport {
    // Paths below the output folder, in the order written.
    std::vector<std::string> written;
    std::vector<std::string> warnings;
};

// The line the programs parse as the index date: "Mon Jan 5 14:30:00 2026" (local time).
std::string IndexDateLine(std::chrono::system_clock::time_point time);

// Which zipped set a history belongs to: "keno.exe" for every name holding "keno", else "usa.exe" for a
// two-letter location and "nonusa.exe" for a three-letter one; empty when it fits none.
std::string SetOfHistory(const std::string& baseName);

// Refuses an output folder that holds anything but an earlier build (which it then clears), so that no
// other files are ever deleted.
void PrepareOutputFolder(const std::filesystem::path& out);

// Throws tSiteError (nothing of a new tree is written before the inputs have been checked).
tSiteReport BuildSite(const tSiteBuildOptions& options);

} // namespace kdr
