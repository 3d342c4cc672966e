/*
 * Checks that ProposePdfName turns the current document's body file name into a PDF name. Each
 * .rtf is removed and .pdf is appended. An empty name, or one with a parent path or a drive, gives
 * document.pdf. The document is cleared at the end.
 */
#include "app/documents/propose_pdf_name.h"

#include <gtest/gtest.h>

#include "app/documents/text_document.h"

namespace {
namespace propose_pdf_name_test {

TEST(ProposePdfNameTest, TheBodyFileNameBecomesThePdfName)
{
    const struct {
        const char* file;
        const char* pdf;
    } cases[] = {
        {"brief.rtf", "brief.pdf"},
        {"brief", "brief.pdf"},
        {"a.rtf_2.rtf", "a_2.pdf"},
        {"", "document.pdf"},
        {"..\\brief.rtf", "document.pdf"},
        {"C:brief.rtf", "document.pdf"},
    };
    CTextDocument& document = *GetCurrentDocument();
    for (const auto& c : cases) {
        document.m_data.SetFileName(c.file);
        EXPECT_STREQ(ProposePdfName(), c.pdf) << c.file;
    }
    document.Clear();
}

} // namespace propose_pdf_name_test
} // namespace
