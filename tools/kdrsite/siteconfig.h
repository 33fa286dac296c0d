#pragma once

// What a site build publishes besides the histories: the products' upgrades and the vendor messages,
// read from a small INI file (the format is in kSiteConfigHelp).

#include "vendorsettings.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kdr {

class tSiteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

extern const char* const kSiteConfigHelp;

struct tSiteUpgrade {
    std::string key; // program key, lower case
    std::string minVersion;
    std::string newVersion;
    std::filesystem::path installer; // published under its own file name
};

struct tSiteMessage {
    std::string name;  // the web file is name + ".dat"
    std::string start; // MM/DD/YYYY
    int days = 30;
    std::string title;
    std::string requireAll;
    std::string requireNone;
    std::string requireOne;
    std::filesystem::path file; // the message as rich text
};

struct tSiteConfig {
    tVendorSettings vendor;
    std::string upgradeFolder = "exes";
    std::string messageFolder = "messages";
    std::vector<tSiteUpgrade> upgrades;
    std::vector<tSiteMessage> messages;
};

// Throws tSiteError naming the section and key of the first value that the programs could not read.
tSiteConfig ReadSiteConfig(const std::filesystem::path& file);
// Checks a configuration built in code the same way.
void CheckSiteConfig(const tSiteConfig& config);

// A dotted a.b.c.d that packs without overlap: a < 128, b and c < 32, d < 32768.
bool IsPackableVersion(const std::string& version);

} // namespace kdr
