/*
 * Reads and writes text files in ANSI, UTF-8 or UTF-16LE on top of a CStdioFile that is always
 * opened in binary. Open resets the per-file state and, unless the file is write-only, takes the
 * read encoding from a byte-order mark. ReadString hands each line to ReadByteLine or
 * ReadUtf16Line, which pull raw units through ReadUnits and seek back over a split CR LF, UTF-8
 * character or surrogate pair. Every conversion passes through UTF-16 with the Windows code-page
 * functions. WriteString converts ANSI text to the write encoding and expands LF to CR LF in text
 * mode.
 */
#include "framework/base/uni_stdio_file.h"

#include <algorithm>
#include <string_view>

namespace {

std::u16string MultiByteToUtf16(UINT nCodePage, std::string_view text)
{
    if (text.empty())
        return {};
    const int nLength = static_cast<int>(text.size());
    // The first call only measures the output; the second fills it. A failed measure (0) yields an
    // empty string.
    const int nUnits = MultiByteToWideChar(nCodePage, 0, text.data(), nLength, nullptr, 0);
    std::u16string wide(static_cast<size_t>(std::max(nUnits, 0)), u'\0');
    MultiByteToWideChar(nCodePage, 0, text.data(), nLength, wide.data(), nUnits);
    return wide;
}

std::string Utf16ToMultiByte(UINT nCodePage, std::u16string_view wide)
{
    if (wide.empty())
        return {};
    const int nUnits = static_cast<int>(wide.size());
    const int nBytes = WideCharToMultiByte(nCodePage, 0, wide.data(), nUnits, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(std::max(nBytes, 0)), '\0');
    WideCharToMultiByte(nCodePage, 0, wide.data(), nUnits, text.data(), nBytes, nullptr, nullptr);
    return text;
}

/// The length of the longest prefix that does not end inside a UTF-8 sequence. Ill-formed tails
/// are left as they are: cutting them would not make them whole.
size_t CompleteUtf8Prefix(std::string_view bytes)
{
    const size_t nLength = bytes.size();
    // Looks back at most three bytes for a lead byte. For "… E2 82": 0x82 is a continuation byte,
    // and E2 needs 3 bytes but only 2 are present, so the result is nLength - 2. For "… E2 82 AC"
    // it is nLength.
    for (size_t nBack = 1; nBack <= std::min<size_t>(3, nLength); ++nBack) {
        const auto c = static_cast<unsigned char>(bytes[nLength - nBack]);
        if ((c & 0xC0) == 0x80)
            continue;
        // A byte below 0xC0 that is not a continuation byte is ASCII and ends a whole character.
        if (c < 0xC0)
            return nLength;
        const size_t nNeeded = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        return nNeeded > nBack ? nLength - nBack : nLength;
    }
    return nLength;
}

} // namespace

CUniStdioFile::CUniStdioFile(int nWriteEncoding)
    : m_nWriteEncoding(nWriteEncoding)
{
}

BOOL CUniStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Resets what an earlier Open on this object may have left behind.
    m_nReadEncoding = encodingAnsi;
    m_bBomWritten = FALSE;
    // The file itself is always binary: UTF-16 text must not pass a byte-wise line-end
    // translation, so this class translates line ends itself, per code unit.
    m_bTextMode = (nOpenFlags & CFile::typeBinary) == 0;
    const UINT nFileFlags = (nOpenFlags & ~static_cast<UINT>(CFile::typeText)) | CFile::typeBinary;
    if (!CStdioFile::Open(lpszFileName, nFileFlags, pError))
        return FALSE;
    // A write-only file is never read, so no mark is looked for and the read encoding stays ANSI.
    if ((nOpenFlags & (CFile::modeWrite | CFile::modeReadWrite)) == CFile::modeWrite)
        return TRUE;
    try {
        unsigned char mark[3] = {};
        const UINT nRead = Read(mark, 2);
        if (nRead == 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
            m_nReadEncoding = encodingUtf16LE;
            return TRUE;
        }
        // The third byte is read only after EF BB. Any other start falls through to the rewind, so
        // those bytes are read as text.
        if (nRead == 2 && mark[0] == 0xEF && mark[1] == 0xBB && Read(mark + 2, 1) == 1 && mark[2] == 0xBF) {
            m_nReadEncoding = encodingUtf8;
            return TRUE;
        }
        SeekToBegin();
    } catch (CFileException* e) {
        if (pError != nullptr) {
            pError->m_cause = e->m_cause;
            pError->m_lOsError = e->m_lOsError;
            pError->m_strFileName = e->m_strFileName;
        }
        e->Delete();
        Abort();
        return FALSE;
    }
    return TRUE;
}

std::string CUniStdioFile::ReadUnits(size_t nUnitSize, size_t nMaxUnits)
{
    // Unit by unit through CStdioFile's read-ahead: nothing past the line end leaves the file, so
    // its position always stands right after the units returned.
    std::string bytes;
    char unit[2] = {};
    for (size_t n = 0; n < nMaxUnits; ++n) {
        // At the end of the file a lone byte cannot form a UTF-16 code unit and is dropped.
        if (Read(unit, static_cast<UINT>(nUnitSize)) < nUnitSize)
            break;
        bytes.append(unit, nUnitSize);
        if (unit[0] == '\n' && (nUnitSize == 1 || unit[1] == '\0'))
            break;
    }
    return bytes;
}

BOOL CUniStdioFile::ReadByteLine(CString& rString)
{
    std::string bytes = ReadUnits(1, nMaxBytePiece);
    if (bytes.empty())
        return FALSE;
    // Only a piece that filled the limit without reaching an LF can end in the middle of a line
    // end or a character.
    if (bytes.back() != '\n' && bytes.size() == nMaxBytePiece) {
        if (m_bTextMode && bytes.back() == '\r') {
            // A CR LF split by the piece limit is still one line end.
            char next = 0;
            // Peeks one byte. Anything other than LF is put back for the next piece.
            if (Read(&next, 1) == 1) {
                if (next == '\n')
                    bytes += next;
                else
                    Seek(-1, CFile::current);
            }
        } else if (m_nReadEncoding == encodingUtf8) {
            const size_t nKeep = CompleteUtf8Prefix(bytes);
            // If nKeep were 0, the piece would be emptied and the read would make no progress, so
            // a piece with no whole character is kept as it is.
            if (nKeep > 0 && nKeep < bytes.size()) {
                Seek(-static_cast<LONGLONG>(bytes.size() - nKeep), CFile::current);
                bytes.resize(nKeep);
            }
        }
    }
    if (bytes.back() == '\n') {
        bytes.pop_back();
        if (m_bTextMode && !bytes.empty() && bytes.back() == '\r')
            bytes.pop_back();
    }
    if (m_nReadEncoding == encodingUtf8)
        bytes = Utf16ToMultiByte(CP_ACP, MultiByteToUtf16(CP_UTF8, bytes));
    rString = CString(bytes.data(), static_cast<int>(bytes.size()));
    return TRUE;
}

BOOL CUniStdioFile::ReadUtf16Line(CString& rString)
{
    const std::string bytes = ReadUnits(2, nMaxUtf16Piece);
    if (bytes.empty())
        return FALSE;
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2)
        wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (wide.back() == u'\n') {
        wide.pop_back();
    } else if (wide.size() == nMaxUtf16Piece && wide.back() >= 0xD800 && wide.back() <= 0xDBFF) {
        // The piece ends between the two halves of a surrogate pair: leave the pair to the next.
        Seek(-2, CFile::current);
        wide.pop_back();
    }
    const std::string text = Utf16ToMultiByte(CP_ACP, wide);
    rString = CString(text.data(), static_cast<int>(text.size()));
    return TRUE;
}

BOOL CUniStdioFile::ReadString(CString& rString)
{
    // Emptied first, so a FALSE result always comes with an empty string.
    rString.Empty();
    return m_nReadEncoding == encodingUtf16LE ? ReadUtf16Line(rString) : ReadByteLine(rString);
}

void CUniStdioFile::WriteString(LPCTSTR lpsz)
{
    const std::string_view text = lpsz != nullptr ? lpsz : "";
    std::string bytes;
    if (m_nWriteEncoding == encodingAnsi || m_nWriteEncoding == encodingUtf8) {
        const std::string encoded =
            m_nWriteEncoding == encodingUtf8 ? Utf16ToMultiByte(CP_UTF8, MultiByteToUtf16(CP_ACP, text)) : std::string(text);
        for (const char c : encoded) {
            if (c == '\n' && m_bTextMode)
                bytes += '\r';
            bytes += c;
        }
    } else {
        if (!m_bBomWritten)
            bytes = "\xFF\xFE";
        const auto append_unit = [&bytes](char16_t unit) {
            bytes += static_cast<char>(unit & 0xFF);
            // Low byte first. In text mode an LF becomes 0D 00 0A 00.
            bytes += static_cast<char>(unit >> 8);
        };
        for (const char16_t unit : MultiByteToUtf16(CP_ACP, text)) {
            if (unit == u'\n' && m_bTextMode)
                append_unit(u'\r');
            append_unit(unit);
        }
    }
    Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Reached only after Write returns, so the mark counts as written only once it has gone out
    // with the text.
    if (m_nWriteEncoding != encodingAnsi && m_nWriteEncoding != encodingUtf8)
        m_bBomWritten = TRUE;
}
