/*
 * Keeps a document's RTF body in a memory file and moves it between disk and memory in
 * BodyChunkSize pieces: LoadBody reads into it, and SaveBody writes it out through a single
 * whole-file replace. Both clear m_modified only on success, so after a failure the flag still
 * reports the body as changed. GetCurrentDocument hands out one function-local static document.
 * GetDocumentFilePath refuses record names that could leave the data folder, and
 * MakeFileNameFromTitle spells a Windows-1252 title with ASCII bytes only.
 */
#include "app/documents/text_document.h"

#include <new>
#include <string>
#include <vector>

#include "framework/base/file_error.h"
#include "framework/base/program_folders.h"
#include "framework/base/text_conversions.h"

void CTextDocument::Clear()
{
    m_data.Init();
    m_modified = FALSE;
    m_body.SetLength(0);
    // The seek after truncating makes the next write start at offset 0.
    m_body.SeekToBegin();
}

BOOL CTextDocument::LoadBody(const char* pszPath)
{
    m_body.SetLength(0);
    m_body.SeekToBegin();
    // The body is emptied before the path is checked, so even a failed load leaves no earlier
    // letter behind.
    if (pszPath == nullptr || *pszPath == '\0')
        return FALSE;
    CFile file;
    if (!file.Open(pszPath, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone))
        return FALSE;
    std::vector<BYTE> chunk(BodyChunkSize);
    try {
        UINT nRead = 0;
        // A short read marks the end. A file of exactly 60000 bytes therefore takes one more read,
        // which returns 0.
        do {
            nRead = file.Read(chunk.data(), BodyChunkSize);
            m_body.Write(chunk.data(), nRead);
        } while (nRead == BodyChunkSize);
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        ShowFileError(pszPath);
        return FALSE;
    } catch (CMemoryException* e) {
        e->Delete();
        file.Abort();
        return FALSE;
    }
    file.Close();
    m_modified = FALSE;
    return TRUE;
}

BOOL CTextDocument::SaveBody(const char* pszPath)
{
    if (pszPath == nullptr || *pszPath == '\0')
        return FALSE;
    // The whole body goes into a temporary file that replaces the old one only when complete, so
    // a full disk or a crash never leaves a letter cut short.
    std::string bytes;
    try {
        bytes.reserve(size_t(m_body.GetLength()));
        std::vector<BYTE> chunk(BodyChunkSize);
        m_body.SeekToBegin();
        UINT nRead = 0;
        do {
            nRead = m_body.Read(chunk.data(), BodyChunkSize);
            bytes.append(reinterpret_cast<const char*>(chunk.data()), nRead);
        } while (nRead == BodyChunkSize);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (!AfxReplaceFileContents(pszPath, bytes))
        return FALSE;
    m_modified = FALSE;
    return TRUE;
}

CTextDocument* GetCurrentDocument()
{
    static CTextDocument s_document;
    return &s_document;
}

namespace {

BOOL IsPlainFileName(const CString& strName)
{
    // The ".." test is on the substring, so a name such as "a..b" is refused too.
    if (strName.IsEmpty() || strName == "." || strName.Find("..") >= 0
        || AnsiToUtf8(strName).GetLength() > MaxBodyFileNameBytes)
        return FALSE;
    for (int i = 0; i < strName.GetLength(); ++i) {
        // Bytes are compared unsigned, so high Windows-1252 letters pass while bytes below 0x20
        // and DEL fail.
        const BYTE c = BYTE(strName[i]);
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F)
            return FALSE;
    }
    return TRUE;
}

} // namespace

CString GetDocumentFilePath(const char* pszFileName)
{
    const CString strName(pszFileName != nullptr ? pszFileName : "");
    return IsPlainFileName(strName) ? DataFolderFile(strName) : CString();
}

namespace {

/// The spelling of one title byte in a file name: the byte itself, a replacement, or nothing.
const char* FileNameSpelling(BYTE c, char (&szSame)[2])
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '(' || c == ')' || c == '[' || c == ']') {
        szSame[0] = char(c);
        return szSame;
    }
    switch (c) {
    case 0xE4: case 0xC4: return "ae";
    case 0xF6: case 0xD6: return "oe";
    case 0xFC: case 0xDC: return "ue";
    case 0xDF: return "ss";
    case 0xE9: case 0xE8: case 0xC9: case 0xC8: return "e";
    case 0xE2: case 0xC2: return "a";
    case 0xE7: case 0xC7: return "c";
    case 0xF1: case 0xD1: return "n";
    case 0xF3: case 0xD3: return "o";
    default: return "";
    }
}

} // namespace

CString MakeFileNameFromTitle(const char* pszTitle)
{
    CString strStem;
    // For example, the title "Müller & Co." gives "MuellerCo": ü becomes "ue", and the spaces, "&"
    // and "." are dropped.
    for (const char* p = pszTitle != nullptr ? pszTitle : ""; *p != '\0'; ++p) {
        char szSame[2] = {};
        strStem += FileNameSpelling(BYTE(*p), szSame);
    }
    if (strStem.IsEmpty())
        return "document";
    // Every spelling is ASCII, so cutting at byte 64 never splits a character.
    return strStem.Left(MaxBodyFileStem);
}
