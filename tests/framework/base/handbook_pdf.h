#pragma once

// A long RTF document turned into a PDF file the way the program exports letters: read into a
// hidden rich-edit control, each page laid out with EM_FORMATRANGE (measuring only) and drawn
// with EM_DISPLAYBAND on a canvas of the PDF library over a letterhead page document (a JPEG
// logo, a sender line, a rule, a centred bank line), the pages saved as one file. The handbook
// test runs it once and checks the file; the benchmark times its steps.

#include <string>
#include <vector>

#include "platform/mfc/mfc.h"

namespace handbook_pdf {

/// The letterhead's texts, in the ANSI code page.
inline constexpr char kSenderLine[] = "Musterfirma GmbH - Lindenstra\xDF" "e 5 - 12345 Musterstadt";
inline constexpr char kBankLine[] = "Sparkasse Musterstadt - IBAN DE12 3456 7890 1234 5678 90 - BIC MUSTDEXXX";

/// Milliseconds spent in each step of one conversion.
struct Timing {
    double read = 0;
    double layout = 0;
    double drawing = 0;
    double save = 0;
};

class Conversion {
public:
    /// A hidden rich-edit window that holds no text yet; a host must be running.
    Conversion();
    ~Conversion();
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    /// Streams the RTF file into the control.
    bool Read(const std::string& strRtfPath);
    /// Lays out and draws every page into a new document of the PDF library, each over the
    /// letterhead with the logo file.
    bool LayoutAndDraw(const std::string& strLogoPath);
    /// Saves the drawn pages and removes the library's document.
    bool Save(const std::string& strPdfPath);

    /// The characters each page's layout placed, as [first, end) character positions.
    std::vector<CHARRANGE> m_Pages;
    Timing m_Timing;
    /// The control's characters in [first, end), in the ANSI code page.
    std::string Text(const CHARRANGE& range) const;

private:
    HWND m_hEdit = nullptr;
    int m_nDocument = 0;
};

} // namespace handbook_pdf
