/*
 * Creates Ed25519 key pairs, signs installer data and checks such signatures, using libsodium.
 * Keys and signatures enter and leave as base64, and FromBase64 turns wrong input into an empty
 * vector, which the callers report as an empty text or false. Signing, checking and key handling
 * call StartSodium first. Decoded secret keys are wiped once they have been used.
 */
#include "upgradesignature.h"

#include <sodium.h>
#include <stdexcept>
#include <vector>

namespace kdr {

namespace {

constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;

void StartSodium() {
    // The static makes sodium_init run once. It returns a negative number on failure and 1 if the
    // library was already started, so only negative values count as errors.
    static const int started = sodium_init();
    if (started < 0) throw std::runtime_error("libsodium could not be started");
}

std::string ToBase64(const unsigned char* bytes, std::size_t length) {
    // The encoded length includes the terminating NUL: 32 bytes need 45 characters, of which 44
    // remain.
    std::string text(sodium_base64_encoded_len(length, kVariant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, length, kVariant);
    text.resize(text.size() - 1); // the terminating NUL
    return text;
}

// Exactly `length` bytes, blanks and line ends around them ignored; empty otherwise.
std::vector<unsigned char> FromBase64(std::string_view text, std::size_t length) {
    std::vector<unsigned char> bytes(length);
    std::size_t decoded = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \t\r\n", &decoded, &end,
                          kVariant) != 0 ||
        decoded != length || end != text.data() + text.size())
        return {};
    return bytes;
}

} // namespace

tSigningKeys GenerateSigningKeys() {
    StartSodium();
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    tSigningKeys keys{ToBase64(publicKey, sizeof publicKey), ToBase64(secretKey, sizeof secretKey)};
    // The compiler may not drop sodium_memzero as it could a plain memset. The base64 copy in keys
    // remains the caller's to protect.
    sodium_memzero(secretKey, sizeof secretKey);
    return keys;
}

std::string SignInstaller(std::string_view data, std::string_view secretKey) {
    StartSodium();
    std::vector<unsigned char> secret = FromBase64(secretKey, crypto_sign_SECRETKEYBYTES);
    if (secret.empty()) return {};
    unsigned char signature[crypto_sign_BYTES];
    // The length pointer may be null because a detached signature has the fixed size
    // crypto_sign_BYTES.
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                         secret.data());
    sodium_memzero(secret.data(), secret.size());
    return ToBase64(signature, sizeof signature);
}

std::string PublicKeyOf(std::string_view secretKey) {
    StartSodium();
    std::vector<unsigned char> secret = FromBase64(secretKey, crypto_sign_SECRETKEYBYTES);
    if (secret.empty()) return {};
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    // A libsodium Ed25519 secret key carries its public key in the second half, so nothing has to
    // be computed anew.
    crypto_sign_ed25519_sk_to_pk(publicKey, secret.data());
    sodium_memzero(secret.data(), secret.size());
    return ToBase64(publicKey, sizeof publicKey);
}

// Tests the form only: base64 that decodes to the length of a public key.
bool IsPublicKey(std::string_view publicKey) {
    return !FromBase64(publicKey, crypto_sign_PUBLICKEYBYTES).empty();
}

bool VerifyInstaller(std::string_view data, std::string_view signature, std::string_view publicKey) {
    StartSodium();
    const std::vector<unsigned char> key = FromBase64(publicKey, crypto_sign_PUBLICKEYBYTES);
    const std::vector<unsigned char> sig = FromBase64(signature, crypto_sign_BYTES);
    // The verification reads fixed numbers of bytes from both buffers, so empty ones must not
    // reach it.
    if (key.empty() || sig.empty()) return false;
    return crypto_sign_verify_detached(sig.data(), reinterpret_cast<const unsigned char*>(data.data()),
                                       data.size(), key.data()) == 0;
}

} // namespace kdr
