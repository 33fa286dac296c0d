#pragma once

#include "sitebuilder.h"
#include "upgradesignature.h"

#include <filesystem>
#include <string>

namespace kdr {

struct tDemoSite {
    tSiteReport report;
    // The demo's public key, which a program must hold as its upgrade key to accept the demo installer.
    std::string publicKey;
};

// The demo message: rich text with one web link (kDemoMessageLink) and one local-file link.
extern const char* const kDemoMessage;
extern const char* const kDemoMessageLink;

// A complete demo site in the folder: the inputs under "source/" (the project's sample histories, an
// abbreviations file covering them, a configuration with upgrades of both programs and one message), a fresh
// signing key pair under "keys/", and the site built from them.
tDemoSite BuildDemoSite(const std::filesystem::path& out);

// Writes "upgrade.key" (the secret key, readable by the owner only) and "upgrade.pub" into the folder;
// refuses to replace an existing secret key.
void WriteKeyPair(const std::filesystem::path& folder, const tSigningKeys& keys);
// The key text of a key file, blanks and line ends trimmed.
std::string ReadKeyFile(const std::filesystem::path& file);

} // namespace kdr
