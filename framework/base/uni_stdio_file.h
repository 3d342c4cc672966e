#pragma once

#include <string>

#include "platform/mfc/mfc.h"

/// A text file in ANSI, UTF-8 or UTF-16LE. Reading takes the encoding from the byte-order mark
/// (FF FE: UTF-16LE, EF BB BF: UTF-8, anything else: ANSI from the first byte) and hands every
/// line over as ANSI text; writing converts ANSI text to the encoding chosen at construction.
///
/// Line ends: in text mode (the default) reading turns CR LF into LF for ANSI and UTF-8, and
/// writing turns every LF into CR LF in all three encodings. UTF-16LE is read and written per
/// code unit, never byte by byte, and a CR before the LF stays part of the line it reads.
///
/// A line longer than a piece arrives in several pieces, one per ReadString: at most 511999 bytes
/// of ANSI or UTF-8 (a UTF-8 piece ends before a character it cannot hold whole) and at most 14999
/// UTF-16 code units (a piece ends before a surrogate pair it cannot hold whole).
class CUniStdioFile : public CStdioFile {
public:
    enum { encodingUtf16LE = 0, encodingAnsi = 1, encodingUtf8 = 2 };

    /// nWriteEncoding: encodingAnsi, encodingUtf8, or UTF-16LE for any other value.
    explicit CUniStdioFile(int nWriteEncoding = encodingUtf16LE);

    /// Opens the file; unless it is opened for writing only, reads the byte-order mark.
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    /// Writes the ANSI text in the write encoding, adding no line end. Before the first UTF-16LE
    /// text of an opened file the mark FF FE is written.
    void WriteString(LPCTSTR lpsz) override;
    /// The next line (or piece of a long line) as ANSI text without its LF; FALSE with an empty
    /// string at the end of the file.
    BOOL ReadString(CString& rString) override;

    /// The encoding that ReadString decodes: encodingAnsi until a mark says otherwise.
    int GetReadEncoding() const { return m_nReadEncoding; }

    static constexpr size_t nMaxBytePiece = 511999;
    static constexpr size_t nMaxUtf16Piece = 14999;

private:
    /// Raw code units of nUnitSize bytes up to and including the first LF, at most nMaxUnits.
    std::string ReadUnits(size_t nUnitSize, size_t nMaxUnits);
    BOOL ReadByteLine(CString& rString);
    BOOL ReadUtf16Line(CString& rString);

    int m_nReadEncoding = encodingAnsi;
    BOOL m_bBomWritten = FALSE;
    int m_nWriteEncoding = encodingUtf16LE;
    BOOL m_bTextMode = TRUE;
};
