/*
 * Reads and writes a text either as a plain file or as the single entry of a zip, chosen by a
 * case-insensitive ".zip" ending on the path. The zip helpers take the entry name from the file
 * name without ".zip", converted to UTF-8. An AES-encrypted entry is opened with the password from
 * DeriveZipPassword. Every read failure gives an empty text, and every write failure gives FALSE.
 */
#include "framework/base/zip_text_entry.h"

#include <cstdio>
#include <string>

#include "framework/base/file_paths.h"
#include "framework/base/string_scrambling.h"
#include "framework/base/text_conversions.h"
#include "platform/services/digest.h"
#include "platform/services/zip.h"

namespace {

// Chosen once and never changed: peers derive the same password from the same file name.
constexpr int kZipPasswordShift = 20;

bool IsZipPath(const CString& strPath)
{
    // The length check keeps Right(4) from running on a shorter name; "A.ZIP" also counts as a
    // zip.
    return strPath.GetLength() >= 4 && strPath.Right(4).CompareNoCase(".zip") == 0;
}

// The entry a zip path stands for: its file name without ".zip".
CString ZipEntryName(const CString& strPath)
{
    const CString strName = GetFileNamePart(strPath);
    // This relies on IsZipPath having been true: "reply.txt.zip" gives "reply.txt" by dropping
    // exactly four characters.
    return strName.Left(strName.GetLength() - 4);
}

std::string ToStd(const CString& text)
{
    // The copy is made by length, so it keeps every byte of the text instead of stopping at a zero
    // byte.
    return std::string(static_cast<const char*>(text), size_t(text.GetLength()));
}

CString ReadZipEntry(const CString& strPath)
{
    std::string strFsPath;
    // A path that cannot be resolved, an unreadable archive or a missing entry each give the empty
    // text, the same as an empty entry.
    if (!AfxGetFileSystemPath(strPath, FALSE, strFsPath))
        return CString();
    std::string error;
    const auto archive = platform::services::ZipArchive::open(strFsPath, &error);
    if (!archive)
        return CString();
    const std::string entry = ToStd(AnsiToUtf8(ZipEntryName(strPath)));
    if (!archive->has_entry(entry))
        return CString();
    CString strPassword;
    // Only an encrypted entry gets a password; an empty password is passed as null, so a plain
    // entry is read without one.
    if (archive->is_aes_encrypted(entry))
        strPassword = DeriveZipPassword(strPath);
    const auto bytes = archive->read_entry(entry, strPassword.IsEmpty() ? nullptr : static_cast<const char*>(strPassword), &error);
    if (!bytes)
        return CString();
    return CString(bytes->data(), int(bytes->size()));
}

CString ReadTextFile(const CString& strPath)
{
    CString strText;
    CStdioFile file;
    // A file that cannot be opened gives the empty text, the same as a failed read.
    if (!file.Open(strPath, CFile::modeRead | CFile::typeText))
        return strText;
    try {
        CString strLine;
        while (file.ReadString(strLine)) {
            strText += strLine;
            strText += '\n';
        }
    } catch (CFileException* e) {
        // An MFC exception is a heap object that Delete frees; a read error throws away the text
        // read so far.
        e->Delete();
        return CString();
    }
    return strText;
}

// Zips are written from worker threads too (the online reply log), where no message box may
// open: failures go to standard error.
void ReportZipFailure(const CString& strMessage)
{
    std::fprintf(stderr, "%s\n", static_cast<const char*>(strMessage));
}

BOOL WriteZipEntry(const CString& strPath, const CString& strText)
{
    std::string strFsPath;
    CString strMessage;
    if (!AfxGetFileSystemPath(strPath, TRUE, strFsPath)) {
        strMessage.Format("Failed to create zipfile %s", static_cast<const char*>(strPath));
        ReportZipFailure(strMessage);
        return FALSE;
    }
    std::string error;
    // The zip is written whole with its one entry, named from the path as the reader expects, so a
    // later read finds it.
    if (!platform::services::write_zip_with_entry(strFsPath, ToStd(AnsiToUtf8(ZipEntryName(strPath))), ToStd(strText), &error)) {
        ReportZipFailure(CString(error.c_str()));
        return FALSE;
    }
    return TRUE;
}

// Written in text mode: every LF becomes CR LF, as the readers of these files expect.
BOOL WriteTextFile(const CString& strPath, const CString& strText)
{
    CString strFile = strText;
    strFile.Replace("\n", "\r\n");
    return AfxReplaceFileContents(strPath, ToStd(strFile));
}

} // namespace

CString ReadTextOrZipEntry(const CString& strPath)
{
    return IsZipPath(strPath) ? ReadZipEntry(strPath) : ReadTextFile(strPath);
}

BOOL WriteTextOrZipEntry(const CString& strPath, const CString& strText)
{
    return IsZipPath(strPath) ? WriteZipEntry(strPath, strText) : WriteTextFile(strPath, strText);
}

CString DeriveZipPassword(const CString& strPath)
{
    // "dir\reply.txt.zip" gives the base name "reply"; that name is scrambled with shift 20 and
    // then hashed into 64 hex characters.
    const CString strName = GetTextBeforeDot(GetFileNamePart(strPath));
    if (strName.IsEmpty())
        return CString();
    const CString strScrambled = ScrambleString(strName, kZipPasswordShift);
    return CString(platform::services::sha256_hex(ToStd(strScrambled)).c_str());
}

CString GetTextBeforeDot(const CString& text)
{
    const int nDot = text.Find('.');
    return nDot < 0 ? text : text.Left(nDot);
}
