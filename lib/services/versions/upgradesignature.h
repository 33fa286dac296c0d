#pragma once

// Ed25519 signatures of upgrade installers. The versions file that names an installer comes over plain
// HTTP, so only a signature made with the vendor's secret key, checked against the public key the
// program holds, tells a genuine installer from a substituted one. Keys and signatures travel as base64
// (the original alphabet, with padding): no commas or semicolons, so a signature fits a versions entry.

#include <string>
#include <string_view>

namespace kdr {

struct tSigningKeys {
    std::string publicKey;
    std::string secretKey;
};

tSigningKeys GenerateSigningKeys();
// Empty when the secret key is not a base64 Ed25519 secret key.
std::string SignInstaller(std::string_view data, std::string_view secretKey);
// The public key that belongs to the secret key; empty when it is malformed.
std::string PublicKeyOf(std::string_view secretKey);
bool IsPublicKey(std::string_view publicKey);
// False for a missing or malformed signature or key as well as for one that does not verify.
bool VerifyInstaller(std::string_view data, std::string_view signature, std::string_view publicKey);

} // namespace kdr
