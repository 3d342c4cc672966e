/*
 * Wraps an OpenSSL EVP digest context in EvpDigest, which starts the context on construction,
 * feeds it through update and, in finish, writes the result and starts again. Md5 and Sha256 fix
 * the algorithm and size the output array, and md5_hex and sha256_hex run one of them over a whole
 * input and spell the result in hex.
 */
#include "platform/services/digest.h"

#include <new>
#include <stdexcept>

#include <openssl/err.h>
#include <openssl/evp.h>

namespace platform::services {
namespace {

const EVP_MD* algorithm_md(EvpDigest::Algorithm algorithm)
{
    return algorithm == EvpDigest::Algorithm::Md5 ? EVP_md5() : EVP_sha256();
}

// OpenSSL reports failures through its thread's error queue; the newest entry says why.
[[noreturn]] void throw_openssl_error(const char* what)
{
    // Zero-filled so the reason stays terminated; clearing the queue lets a later failure report
    // its own reason.
    char reason[256] = {};
    ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
    ERR_clear_error();
    throw std::runtime_error(std::string(what) + ": " + reason);
}

constexpr char hex_digits[] = "0123456789abcdef";

template <size_t N>
std::string to_hex(const std::array<std::uint8_t, N>& bytes)
{
    std::string hex;
    hex.reserve(2 * N);
    for (std::uint8_t byte : bytes) {
        // High nibble first: byte 0xA7 gives "a" then "7".
        hex += hex_digits[byte >> 4];
        hex += hex_digits[byte & 0x0F];
    }
    return hex;
}

} // namespace

EvpDigest::EvpDigest(Algorithm algorithm)
    : m_algorithm(algorithm)
    , m_context(EVP_MD_CTX_new())
{
    if (m_context == nullptr)
        throw std::bad_alloc();
    // A constructor that throws never runs the destructor, so the context is freed here before
    // rethrowing.
    try {
        start();
    } catch (...) {
        EVP_MD_CTX_free(m_context);
        throw;
    }
}

EvpDigest::~EvpDigest()
{
    EVP_MD_CTX_free(m_context);
}

void EvpDigest::start()
{
    if (EVP_DigestInit_ex(m_context, algorithm_md(m_algorithm), nullptr) != 1)
        throw_openssl_error("digest initialisation failed");
}

void EvpDigest::update(const void* data, size_t size)
{
    // Empty input returns early, so a null data pointer with size 0 never reaches OpenSSL.
    if (size == 0)
        return;
    if (EVP_DigestUpdate(m_context, data, size) != 1)
        throw_openssl_error("digest update failed");
}

void EvpDigest::finish(std::uint8_t* out)
{
    if (EVP_DigestFinal_ex(m_context, out, nullptr) != 1)
        throw_openssl_error("digest finalisation failed");
    // Restarting here lets the same object digest new input after each finish.
    start();
}

std::array<std::uint8_t, 16> Md5::finish()
{
    std::array<std::uint8_t, 16> digest;
    m_digest.finish(digest.data());
    return digest;
}

std::array<std::uint8_t, 32> Sha256::finish()
{
    std::array<std::uint8_t, 32> digest;
    m_digest.finish(digest.data());
    return digest;
}

std::string md5_hex(std::string_view bytes)
{
    Md5 md5;
    md5.update(bytes.data(), bytes.size());
    return to_hex(md5.finish());
}

std::string sha256_hex(std::string_view bytes)
{
    Sha256 sha256;
    sha256.update(bytes.data(), bytes.size());
    return to_hex(sha256.finish());
}

} // namespace platform::services
