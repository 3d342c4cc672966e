#pragma once

// What the rendering tests share: an application with a plain top-level main window on the
// headless host, under which the layout control is created, and letters as RTF bodies.

#include <gtest/gtest.h>

#include <string>

#include "app/documents/text_document.h"
#include "platform/mfc/mfc.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"

namespace render_test {

/// An RTF letter in Arial 12 pt with the given paragraphs' RTF, "\par" after each.
inline std::string Letter(const std::string& paragraphs)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 " + paragraphs + "}";
}

/// n numbered lines "Zeile i", one paragraph each.
inline std::string Lines(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "Zeile " + std::to_string(i) + "\\par ";
    return text;
}

inline void SetBody(CTextDocument& document, const std::string& rtf)
{
    document.m_body.SetLength(0);
    document.m_body.SeekToBegin();
    document.m_body.Write(rtf.data(), UINT(rtf.size()));
}

class RenderTestBase : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        m_app.m_pMainWnd = Owner();
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;
        DialogTestBase::TearDown();
    }

    CWinApp m_app {"Textverarbeitung"};
};

} // namespace render_test
