/*
 * Checks how stream_in and stream_out move a RichTextDocument's content, whole or selected,
 * through EDITSTREAM callbacks that read from or write to a test Channel. It also checks how ANSI
 * and UTF-16 text becomes document text. A Channel set to fail shows that its error lands in
 * dwError and streaming stops.
 */
#include <gtest/gtest.h>

#include "platform/win32/richedit/document_streams.h"
#include "platform/win32/richedit/rtf_writer.h"
#include "tests/platform/win32/richedit/rtf_test_support.h"
#include "tests/platform/win32/richedit/stream_channel.h"

namespace {
namespace document_streams_test {
using namespace platform::richedit;
using namespace richedit_test;

namespace {

// The channel's address rides in dwCookie, where the callbacks find it, so the channel must
// outlive the stream.
EDITSTREAM stream_on(Channel& channel, EDITSTREAMCALLBACK callback)
{
    return EDITSTREAM{reinterpret_cast<DWORD_PTR>(&channel), 0, callback};
}

} // namespace

TEST(DocumentStreamsTest, StreamsInWholeContentOrSelection)
{
    RichTextDocument document = document_with(U"old text");
    document.type_character(U'!');
    Channel channel{"{\\rtf1 Gr\\'fc\\'dfe\\par Zeile 2\\par}"};
    EDITSTREAM stream = stream_on(channel, read_channel);
    // 13 characters are loaded: "Grüße" (5), the paragraph mark (1) and "Zeile 2" (7). A whole
    // load also clears the modified flag and the undo history, including the typed '!'.
    EXPECT_EQ(stream_in(document, SF_RTF, stream), 13);
    EXPECT_EQ(stream.dwError, 0u);
    EXPECT_EQ(document.text(), U"Gr\u00FC\u00DFe\rZeile 2");
    EXPECT_FALSE(document.modified());
    EXPECT_FALSE(document.can_undo());

    document.set_selection(0, 5);
    Channel fragment{"{\\rtf1{\\b Hallo}}"};
    stream = stream_on(fragment, read_channel);
    // Only characters 0 to 5 are replaced, so 5 comes back; unlike a whole load, this is undoable
    // and marks the document modified.
    EXPECT_EQ(stream_in(document, SF_RTF | SFF_SELECTION, stream), 5);
    EXPECT_EQ(document.text(), U"Hallo\rZeile 2");
    EXPECT_TRUE(document.paragraphs()[0].runs[0].format.bold);
    EXPECT_TRUE(document.modified());
    EXPECT_TRUE(document.undo());
    EXPECT_EQ(document.text(), U"Gr\u00FC\u00DFe\rZeile 2");

    Channel failing{"{\\rtf1 abcdefghijklmnop}", 0, 8, 0, 1, 5};
    stream = stream_on(failing, read_channel);
    // The read fails with 5 on the channel's second call, and the document keeps the "a" it read
    // before.
    stream_in(document, SF_RTF, stream);
    EXPECT_EQ(stream.dwError, 5u);
    EXPECT_EQ(failing.calls, 2);
    EXPECT_EQ(document.text(), U"a");
}

TEST(DocumentStreamsTest, StreamsOutInChunksAndStopsOnError)
{
    RichTextDocument document = document_with(U"Hallo Welt\rzweite Zeile mit etwas mehr Text");
    const std::string whole = write_rtf(document.content(), document.default_format());
    Channel channel;
    channel.step = 10;
    EDITSTREAM stream = stream_on(channel, write_channel);
    // Even with the channel's step of 10, the output equals write_rtf's whole result, and its
    // length is returned.
    EXPECT_EQ(stream_out(document, SF_RTF, stream), static_cast<LONG>(whole.size()));
    EXPECT_EQ(channel.data, whole);

    document.set_selection(1, 4);
    Channel selection;
    stream = stream_on(selection, write_channel);
    stream_out(document, SF_RTF | SFF_SELECTION, stream);
    RichTextDocument pasted;
    Channel back{selection.data};
    stream = stream_on(back, read_channel);
    stream_in(pasted, SF_RTF, stream);
    EXPECT_EQ(pasted.text(), U"all");

    Channel text;
    document.set_selection(0, -1);
    stream = stream_on(text, write_channel);
    stream_out(document, SF_TEXT | SFF_SELECTION, stream);
    EXPECT_EQ(text.data, "Hallo Welt\r\nzweite Zeile mit etwas mehr Text");

    Channel failing;
    failing.fail_at = 1;
    failing.fail_with = 7;
    stream = stream_on(failing, write_channel);
    // The return value, dwError and the bytes kept all come to 7.
    EXPECT_EQ(stream_out(document, SF_RTF, stream), 7);
    EXPECT_EQ(stream.dwError, 7u);
    EXPECT_EQ(failing.data.size(), 7u);
}

TEST(DocumentStreamsTest, ConvertsAnsiTextAndLineEnds)
{
    // CR LF, a lone LF and a lone CR each become one CR; bytes 0xE4 and 0x80 map as in code page
    // 1252.
    EXPECT_EQ(text_from_ansi("a\r\nb\nc\rd\te\xE4\x80"), U"a\rb\rc\rd\te\u00E4\u20AC");
    // A surrogate pair stays one character, and a lone surrogate and U+FFFC become U+FFFD. Nothing
    // after the embedded NUL arrives.
    EXPECT_EQ(text_from_utf16(u"\u0142\r\n\U0001F600\xD800x\n\uFFFC\0tail"), U"\u0142\r\U0001F600\uFFFDx\r\uFFFD");
    RichTextDocument document = document_with(U"Sehr geehrte");
    document.set_selection(0, 0);
    document.replace_selection(text_from_ansi("[Firma]\n[Name]\n[Strasse]\n[Stadt]\n"), UndoMode::Undoable);
    EXPECT_EQ(document.paragraphs().size(), 5u);
    // The caret follows the inserted text: 8 + 7 + 10 + 8 = 33.
    EXPECT_EQ(document.selection().cpMin, 33);
    EXPECT_EQ(ansi_text_with_crlf(document), "[Firma]\r\n[Name]\r\n[Strasse]\r\n[Stadt]\r\nSehr geehrte");
}

} // namespace document_streams_test
} // namespace
