/*
 * Turns OpenSSL's random source, SHA-256 and PBKDF2 into hexadecimal or decimal texts that can be
 * stored and compared. Random bytes feed the salts, tokens and bounded numbers, and decimal codes
 * are built from the bounded numbers. A password digest is written as one text with its own
 * parameters, which the check reads back to repeat the computation. No state is kept between
 * calls.
 */
#include "standin/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace standin {

namespace {

// checkPassword refuses a stored text with another scheme name, so changing this shuts out the
// passwords already stored.
constexpr const char* kScheme = "pbkdf2-sha256";
// Written into each stored text, so a new count applies to new passwords while older ones are
// still checked with their own.
constexpr int kIterations = 60000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kDigestBytes = 32;

std::vector<unsigned char> randomBytes(std::size_t count)
{
    std::vector<unsigned char> bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random bytes from the system");
    return bytes;
}

std::string hex(const unsigned char* data, std::size_t size)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0xf];
    }
    return text;
}

std::string pbkdf2(const std::string& password, const std::string& salt, int iterations)
{
    unsigned char out[kDigestBytes];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), sizeof out, out) != 1)
        throw std::runtime_error("the password digest failed");
    return hex(out, sizeof out);
}

} // namespace

std::string Secrets::randomHex(std::size_t bytes)
{
    const std::vector<unsigned char> data = randomBytes(bytes);
    return hex(data.data(), data.size());
}

unsigned Secrets::randomBelow(unsigned bound)
{
    if (bound == 0)
        return 0;
    // Rejecting the top of the range keeps every value equally likely.
    const unsigned limit = 0xffffffffu - 0xffffffffu % bound;
    // For bound 10, limit is 4294967295 - 5 = 4294967290; a draw at or above it is repeated, as it
    // would favour 0 to 5.
    for (;;) {
        const std::vector<unsigned char> bytes = randomBytes(4);
        const unsigned value = static_cast<unsigned>(bytes[0]) << 24 | static_cast<unsigned>(bytes[1]) << 16
            | static_cast<unsigned>(bytes[2]) << 8 | bytes[3];
        if (value < limit)
            return value % bound;
    }
}

std::string Secrets::randomDigits(std::size_t digits)
{
    std::string code;
    for (std::size_t i = 0; i < digits; ++i)
        code += static_cast<char>('0' + randomBelow(10));
    return code;
}

std::string Secrets::digest(const std::string& text)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (EVP_Digest(text.data(), text.size(), out, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("the digest failed");
    return hex(out, size);
}

std::string Secrets::hashPassword(const std::string& password)
{
    // The salt goes into PBKDF2 as its 32 hexadecimal characters, not as the 16 raw bytes, here
    // and in checkPassword.
    const std::string salt = randomHex(kSaltBytes);
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + salt + "$"
        + pbkdf2(password, salt, kIterations);
}

bool Secrets::checkPassword(const std::string& password, const std::string& stored)
{
    // In pbkdf2-sha256$60000$salt$digest the separators stand at 13, 19 and 52; a missing one
    // carries npos through to third, which refuses the text.
    const std::size_t first = stored.find('$');
    const std::size_t second = first == std::string::npos ? first : stored.find('$', first + 1);
    const std::size_t third = second == std::string::npos ? second : stored.find('$', second + 1);
    if (third == std::string::npos || stored.compare(0, first, kScheme) != 0)
        return false;
    int iterations = 0;
    if (std::sscanf(stored.substr(first + 1, second - first - 1).c_str(), "%d", &iterations) != 1 || iterations < 1)
        return false;
    const std::string salt = stored.substr(second + 1, third - second - 1);
    return sameText(pbkdf2(password, salt, iterations), stored.substr(third + 1));
}

bool Secrets::sameText(const std::string& a, const std::string& b)
{
    // CRYPTO_memcmp reads a.size() bytes of both texts, so the sizes must match first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace standin
