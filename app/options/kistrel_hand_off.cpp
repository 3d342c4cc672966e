#include "app/options/kistrel_hand_off.h"

#include <string_view>

#include "app/contacts/kontakt_data.h"
#include "app/contacts/sibling_folders.h"
#include "app/documents/propose_pdf_name.h"
#include "app/documents/text_document.h"
#include "app/options/shell_folders.h"
#include "app/settings/stammdaten.h"
#include "framework/base/date_value.h"
#include "framework/base/file_error.h"
#include "framework/base/program_folders.h"

namespace {

/// Kistrel's program names, the newer first; the ".exe" forms are found where the system can
/// run them.
constexpr const char* kProgramNames[] = {"kistrel2", "kistrel2.exe", "kistrel", "kistrel.exe"};

/// The first of Kistrel's programs that is a file in the folder; empty when none is.
CString FindKistrelProgram()
{
    for (const char* pszName : kProgramNames) {
        const CString strPath = GetKistrelProgramFolder(pszName, FALSE);
        const DWORD dwAttributes = GetFileAttributesA(strPath);
        if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return strPath;
    }
    return CString();
}

/// The argument quoted so that the command-line rules the start splits by give it back as it
/// stands, whatever blanks, quotes and backslashes it holds.
CString QuoteArgument(const CString& strArgument)
{
    CString strQuoted = "\"";
    int nBackslashes = 0;
    for (int i = 0; i < strArgument.GetLength(); ++i) {
        const char ch = strArgument[i];
        if (ch == '\\') {
            ++nBackslashes;
            continue;
        }
        // Backslashes before a quote are doubled and the quote is escaped; others stay single.
        const int nCount = ch == '"' ? nBackslashes * 2 + 1 : nBackslashes;
        strQuoted += CString('\\', nCount);
        strQuoted += ch;
        nBackslashes = 0;
    }
    strQuoted += CString('\\', nBackslashes * 2);
    return strQuoted + "\"";
}

} // namespace

CString MakeKistrelImportText(const char* pszPdfPath)
{
    const CTextDocument& document = *GetCurrentDocument();
    CString strTitle = document.m_data.GetTitle();
    strTitle.Remove('\r');
    strTitle.Remove('\n');
    CDateValue today;
    today.SetToday();
    CStammdaten settings;
    CString strText;
    strText.Format("textid=%lu\r\ntitel=%s\r\ndate=%s\r\npdffile=%s\r\nnumber=%d\r\nauthor=%s\r\n",
                   static_cast<unsigned long>(document.m_data.m_dwId), static_cast<const char*>(strTitle),
                   static_cast<const char*>(today.Format()), pszPdfPath, settings.GetNextNumber(),
                   static_cast<const char*>(settings.GetAussteller()));
    const CKontaktData* pContact = GetCurrentContact();
    if (pContact->id != 0 && g_ContactTyp != 0) {
        CString strContact;
        strContact.Format("kid=%lu\r\ntyp=%d\r\n", static_cast<unsigned long>(pContact->id), g_ContactTyp);
        strText += strContact;
    }
    return strText;
}

KistrelHandOff HandOffToKistrel()
{
    const CString strFolder = GetKistrelProgramFolder("", FALSE);
    const CString strProgram = strFolder.IsEmpty() ? CString() : FindKistrelProgram();
    if (strProgram.IsEmpty())
        return KistrelHandOff::NoKistrel;
    const CString strPdf = PdfFolderFile(ProposePdfName());
    CString strFailedFile;
    if (!GetCurrentDocument()->ExportPdf(strPdf, FALSE, &strFailedFile)) {
        if (!strFailedFile.IsEmpty())
            ShowFileError(strFailedFile);
        return KistrelHandOff::Failed;
    }
    // The number goes into the file before it is raised, so a file that cannot be written
    // leaves the number for the next hand-off.
    const int nNumber = CStammdaten().GetNextNumber();
    const CString strImportFile = DataFolderFile(KistrelImportFileName);
    const CString strText = MakeKistrelImportText(strPdf);
    if (!AfxReplaceFileContents(strImportFile, std::string_view(strText.GetString(), size_t(strText.GetLength())))) {
        ShowFileError(strImportFile);
        return KistrelHandOff::Failed;
    }
    CStammdaten().SetInt("NextNumber", nNumber + 1);
    if (!AfxStartProgram(strProgram, "/import: " + QuoteArgument(strImportFile), strFolder)) {
        ShowFileError(strProgram);
        return KistrelHandOff::Failed;
    }
    return KistrelHandOff::Started;
}
