#pragma once

// The standard base64 form of bytes, as the online peer reports the bodies it received. Tests that
// include this link OpenSSL's crypto library (the services library brings it).

#include <openssl/evp.h>

#include <string>

namespace test_support {

inline std::string Base64(const std::string& bytes)
{
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    text.resize(size_t(length));
    return text;
}

} // namespace test_support
