/*
 * Converts single-byte Windows code-page text to UTF-8 with one iconv converter, resuming past
 * each byte iconv rejects and replacing it.
 */
#include "platform/services/dyna_pdf/ansi_text.h"

#include <cerrno>
#include <iconv.h>

namespace dyna_pdf {
namespace {

const char* iconv_name(Codepage codepage)
{
    switch (codepage) {
    case Codepage::Cp1250: return "CP1250";
    case Codepage::Cp1251: return "CP1251";
    case Codepage::Cp1252: return "CP1252";
    case Codepage::Cp1253: return "CP1253";
    case Codepage::Cp1254: return "CP1254";
    case Codepage::Cp1257: return "CP1257";
    }
    return "CP1252";
}

bool undefined_in_1252(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

} // namespace

std::string to_utf8(std::string_view text, Codepage codepage)
{
    const iconv_t converter = iconv_open("UTF-8", iconv_name(codepage));
    // An unavailable converter gives an empty string.
    if (converter == iconv_t(-1))
        return {};
    std::string result;
    // A single-byte code page needs at most three UTF-8 bytes a character.
    constexpr std::size_t kMaxBytesPerCharacter = 3;
    // Sized for the whole input at the worst ratio, so one iconv call never stops for lack of
    // output space.
    std::string chunk(text.size() * kMaxBytesPerCharacter + 1, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    while (in_left > 0) {
        char* out = chunk.data();
        std::size_t out_left = chunk.size();
        const std::size_t converted = iconv(converter, &in, &in_left, &out, &out_left);
        // Whatever was converted before a stop is kept before the rejected byte is handled.
        result.append(chunk.data(), chunk.size() - out_left);
        if (converted != std::size_t(-1))
            break;
        // Only an invalid or incomplete byte is replaced; any other error ends the conversion with
        // the text so far.
        if (errno != EILSEQ && errno != EINVAL)
            break;
        const unsigned char byte = static_cast<unsigned char>(*in);
        if (codepage == Codepage::Cp1252 && undefined_in_1252(byte)) {
            // An undefined Windows-1252 byte becomes the C1 control of the same value, whose UTF-8
            // form is C2 followed by the byte: 0x81 becomes C2 81.
            result += char(0xC2);
            result += char(byte);
        } else {
            result += '?';
        }
        // Skipping the rejected byte lets iconv resume right after it.
        ++in;
        --in_left;
    }
    iconv_close(converter);
    return result;
}

} // namespace dyna_pdf
