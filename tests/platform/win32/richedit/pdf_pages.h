#pragma once

// Cuts a document into pages as a printing caller does (EM_FORMATRANGE page after page), writes
// them into a PDF through a 72-dpi DC (one logical unit is one point) and reads the words back
// with pdftotext, a reader we did not write.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/richedit/page_formatter.h"
#include "tests/platform/win32/richedit/page_setup.h"
#include "tests/support/artifact_path.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

#include <cairo-pdf.h>

namespace richedit_test {

inline FORMATRANGE page_band(HDC hdc, const PageSetup& setup, LONG first)
{
    FORMATRANGE range {};
    range.hdc = hdc;
    range.hdcTarget = hdc;
    range.rc = { setup.left, setup.top, setup.paper_width - setup.right, setup.paper_height - setup.bottom };
    range.rcPage = { 0, 0, setup.paper_width, setup.paper_height };
    range.chrg = { first, -1 };
    return range;
}

/// The index each page starts at, paging with FORMATRANGE until the end; drawing through
/// DISPLAYBAND when asked, one page of the PDF context after the other.
inline std::vector<LONG> page_starts(const platform::richedit::RichTextDocument& document, HDC hdc,
                                     const PageSetup& setup, cairo_t* pdf = nullptr)
{
    platform::richedit::PageFormatter formatter;
    std::vector<LONG> starts;
    LONG next = 0;
    do {
        starts.push_back(next);
        next = formatter.format_range(document, page_band(hdc, setup, next), false);
        if (pdf) {
            EXPECT_TRUE(formatter.display_band());
            cairo_show_page(pdf);
        }
    } while (next < document.length());
    return starts;
}

struct PdfWord {
    int page;
    double x_min, y_min, x_max, y_max;
    std::string text;
};

class PdfPages {
public:
    /// Writes into a temporary folder, or with a name into the test artefacts, for a reviewer.
    PdfPages(const platform::richedit::RichTextDocument& document, const PageSetup& setup, const std::string& artifact = {})
        : m_path(artifact.empty() ? m_folder.file("pages.pdf") : test_support::artifact_path(artifact))
    {
        const int width = int(setup.paper_width / 20);
        const int height = int(setup.paper_height / 20);
        cairo_surface_t* surface = cairo_pdf_surface_create(m_path.c_str(), setup.paper_width / 20.0, setup.paper_height / 20.0);
        cairo_t* cr = cairo_create(surface);
        platform::gdi::DeviceCaps caps;
        caps.technology = DT_RASPRINTER;
        caps.logpixels_x = caps.logpixels_y = 72;
        caps.horz_res = width;
        caps.vert_res = height;
        HDC hdc = platform::gdi::create_cairo_dc(cr, { width, height }, caps, true);
        starts = page_starts(document, hdc, setup, cr);
        DeleteDC(hdc);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }

    const std::string& path() const { return m_path; }

    /// Every word with its box in points from the page's top left, page by page (the first is 1).
    std::vector<PdfWord> words() const
    {
        const auto result = test_support::run_tool({ "pdftotext", "-raw", "-bbox", m_path, "-" });
        EXPECT_EQ(result.exit_status, 0) << result.err;
        // <page ...> opens a page; <word xMin="" yMin="" xMax="" yMax="">text</word> is a word.
        std::vector<PdfWord> found;
        int page = 0;
        const std::string& out = result.out;
        for (std::size_t at = 0; (at = out.find('<', at)) != std::string::npos; ++at) {
            if (out.compare(at, 6, "<page ") == 0) {
                ++page;
            } else if (out.compare(at, 6, "<word ") == 0) {
                auto attribute = [&](const char* name) {
                    const std::size_t value = out.find(std::string(name) + "=\"", at) + std::strlen(name) + 2;
                    return std::stod(out.substr(value, out.find('"', value) - value));
                };
                const std::size_t text = out.find('>', at) + 1;
                found.push_back({ page, attribute("xMin"), attribute("yMin"), attribute("xMax"), attribute("yMax"),
                                  unescape(out.substr(text, out.find('<', text) - text)) });
            }
        }
        return found;
    }

    PdfWord word(const std::string& text) const
    {
        for (const PdfWord& word : words()) {
            if (word.text == text)
                return word;
        }
        ADD_FAILURE() << "no word " << text;
        return {};
    }

    std::vector<LONG> starts;

private:
    /// The text of an XML element as written: the five entities pdftotext escapes.
    static std::string unescape(std::string text)
    {
        const std::pair<const char*, const char*> entities[] = {
            { "&lt;", "<" }, { "&gt;", ">" }, { "&quot;", "\"" }, { "&apos;", "'" }, { "&amp;", "&" },
        };
        for (const auto& [entity, character] : entities) {
            for (std::size_t at = 0; (at = text.find(entity, at)) != std::string::npos; ++at)
                text.replace(at, std::strlen(entity), character);
        }
        return text;
    }

    test_support::TempDir m_folder;
    std::string m_path;
};

} // namespace richedit_test
