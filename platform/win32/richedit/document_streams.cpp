/*
 * Moves document content through EDITSTREAM callbacks, and turns Windows-1252 or UTF-16 text into
 * the document's characters, with each paragraph end as one character. stream_in collects every
 * byte before parsing, so the reader sees the input whole, then replaces either the selection or
 * the whole content. stream_out builds its whole output first, then offers it in chunks of at most
 * k_chunk bytes until the callback fails or accepts nothing.
 */
#include "platform/win32/richedit/document_streams.h"

#include <algorithm>
#include <array>

#include "platform/win32/richedit/code_pages.h"
#include "platform/win32/richedit/rtf_reader.h"
#include "platform/win32/richedit/rtf_writer.h"

namespace platform::richedit {

namespace {

constexpr LONG k_chunk = 4096;

LONG content_length(const DocumentContent& content)
{
    // One paragraph end between each pair of paragraphs, matching the document's own length.
    std::size_t length = content.paragraphs.size() - 1;
    for (const Paragraph& paragraph : content.paragraphs)
        length += paragraph.text.size();
    return static_cast<LONG>(std::min<std::size_t>(length, 0x7FFFFFFF));
}

} // namespace

LONG stream_in(RichTextDocument& document, UINT format, EDITSTREAM& stream)
{
    stream.dwError = 0;
    std::string input;
    std::array<BYTE, k_chunk> buffer{};
    // A null callback reads nothing, and an empty input is parsed.
    while (stream.pfnCallback) {
        LONG count = 0;
        const DWORD result = stream.pfnCallback(stream.dwCookie, buffer.data(), k_chunk, &count);
        if (result != 0) {
            stream.dwError = result;
            break;
        }
        // A count of zero ends the input; the min guards against a callback claiming more than the
        // buffer holds.
        if (count <= 0)
            break;
        input.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(std::min(count, k_chunk)));
    }
    // The low byte holds the SF_ kind; flags such as SFF_SELECTION sit above it.
    const bool rtf = (format & 0xFF) == SF_RTF || (format & 0xFF) == SF_RTFNOOBJS;
    DocumentContent content = rtf ? read_rtf(input, document.default_format())
                                  : read_plain_text(input, document.default_format());
    // Measured before the content is moved away below.
    const LONG read = content_length(content);
    if (format & SFF_SELECTION)
        document.replace_selection(content, UndoMode::Undoable);
    else
        document.replace_all(std::move(content));
    return read;
}

LONG stream_out(const RichTextDocument& document, UINT format, EDITSTREAM& stream)
{
    stream.dwError = 0;
    const bool selection = format & SFF_SELECTION;
    const CHARRANGE range = selection ? document.selection() : CHARRANGE{0, document.length()};
    std::string output;
    // Paragraph ends come out of text_range_ansi as '\r', and each becomes CR LF; other formats
    // are written as RTF.
    if ((format & 0xFF) == SF_TEXT) {
        for (const char c : document.text_range_ansi(range.cpMin, range.cpMax)) {
            if (c == '\r')
                output += "\r\n";
            else
                output.push_back(c);
        }
    } else {
        output = write_rtf(document.copy_range(range.cpMin, range.cpMax), document.default_format());
    }
    LONG written = 0;
    for (std::size_t at = 0; at < output.size() && stream.pfnCallback;) {
        const LONG count = static_cast<LONG>(std::min<std::size_t>(output.size() - at, k_chunk));
        LONG done = 0;
        const DWORD result = stream.pfnCallback(stream.dwCookie,
                                                reinterpret_cast<LPBYTE>(output.data() + at), count, &done);
        if (result != 0) {
            stream.dwError = result;
            break;
        }
        if (done <= 0)
            break;
        // A callback claiming more than was offered is capped, so at never passes the end of
        // output.
        done = std::min(done, count);
        written += done;
        at += static_cast<std::size_t>(done);
    }
    return written;
}

std::u32string text_from_ansi(std::string_view ansi)
{
    std::u32string text;
    text.reserve(ansi.size());
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        const auto value = static_cast<unsigned char>(ansi[i]);
        if (value == '\r' || value == '\n') {
            // A CR LF pair makes one paragraph end, and a lone CR or LF makes one too: "a\r\nb\nc"
            // becomes a, end, b, end, c.
            if (value == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n')
                ++i;
            text.push_back(k_paragraph_end);
        } else if (value != 0) {
            text.push_back(decode_byte(1252, value));
        }
    }
    return text;
}

std::u32string text_from_utf16(std::u16string_view utf16)
{
    std::u32string text;
    text.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c == 0)
            break;
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < utf16.size() && utf16[i + 1] == u'\n')
                ++i;
            text.push_back(k_paragraph_end);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // An unpaired surrogate becomes U+FFFD.
            c = 0xFFFD;
        }
        // Input text cannot put an object character into the document; it becomes U+FFFD.
        text.push_back(c == k_object_character ? 0xFFFD : c);
    }
    return text;
}

std::string ansi_text_with_crlf(const RichTextDocument& document)
{
    std::string text;
    for (const char c : document.text_range_ansi(0, -1)) {
        if (c == '\r')
            text += "\r\n";
        else
            text.push_back(c);
    }
    return text;
}

} // namespace platform::richedit
