#pragma once

// The test binaries have libquickpdf.so beside them, so every user of the PDF library finds it.
// Tests of what happens without it (the PDF writer's own mode) hide it for a scope.

#include <string>

#include "framework/base/quick_pdf_api.h"
#include "tests/support/state_probes.h"

namespace quick_pdf_test {

/// While it lives, the PDF library is absent as on a machine without it: the table is released
/// and looks for a file that cannot exist. The destructor puts back the file the table used
/// before and releases it again, so that the next use loads the library as it did.
class QuickPdfAbsent {
public:
    QuickPdfAbsent() : m_strPrevious(QuickPdfApi::SetLibraryFile("/dev/null/libquickpdf.so")) {}
    ~QuickPdfAbsent() { QuickPdfApi::SetLibraryFile(m_strPrevious); }
    QuickPdfAbsent(const QuickPdfAbsent&) = delete;
    QuickPdfAbsent& operator=(const QuickPdfAbsent&) = delete;

private:
    CString m_strPrevious;
};

inline const test_support::StateProbeRegistration g_QuickPdfLibraryFileProbe(
    "the file the PDF library is loaded from", [] { return std::string(QuickPdfApi::GetLibraryFile().GetString()); });

} // namespace quick_pdf_test
