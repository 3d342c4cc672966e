#pragma once

#include <algorithm>

#include "platform/mfc/mfc.h"

class CDateValue;
class CTimeStamp;
class CVarBlob;
namespace Uni {
class StringArray;
}

/// The buffer one stored record passes through. A record's Serialize handles its fields in a
/// fixed order for both directions; the stream's direction says whether each field is written
/// into the buffer or read from it. All integers are little-endian, with no padding and no tags.
///
/// The buffer holds BufferSize bytes. A value that does not fit into what is left is skipped:
/// nothing is written, the target keeps its value, the position stays, and Overflowed() turns
/// TRUE. A store checks the flag before writing, so a cut record is never stored as if whole;
/// loading stays lenient and keeps what fitted.
class CVarStream {
public:
    static constexpr int BufferSize = 60000;
    /// The store's block: byte 1 is the block's position in its record, byte 2 the record's
    /// block count, bytes 0 and 3..7 belong to the store, the payload starts at byte 8.
    static constexpr int BlockSize = 256;
    static constexpr int BlockPayloadOffset = 8;
    static constexpr int BlockPayloadSize = BlockSize - BlockPayloadOffset;
    /// Blocks of a record that fills the whole buffer.
    static constexpr int MaxBlocks = (BufferSize + BlockPayloadSize - 1) / BlockPayloadSize;

    /// A zeroed buffer with the position at its start.
    explicit CVarStream(BOOL bStoring);
    CVarStream(const CVarStream&) = delete;
    CVarStream& operator=(const CVarStream&) = delete;

    BOOL IsStoring() const { return m_bStoring; }
    /// Bytes written or consumed so far.
    int GetUsed() const { return m_nUsed; }
    int GetRemaining() const { return BufferSize - m_nUsed; }
    /// TRUE once a value was skipped because it did not fit, in either direction.
    BOOL Overflowed() const { return m_bOverflow; }
    /// The buffer from its start; the first GetUsed() bytes are the record written so far.
    const BYTE* GetData() const { return m_Buffer; }

    /// Turns the stream into a loading one that reads what was written from the start: used 0,
    /// the buffer kept, Overflowed() cleared for the new pass.
    void RestartLoading();

    void SerializeInt32(int& nValue);
    void SerializeUInt32(DWORD& dwValue);
    void SerializeInt16(short& nValue);
    void SerializeByte(BYTE& bValue);

    /// A 16-bit length (the used length, at most 65530), then the bytes. Loading grows the blob
    /// to the length and sets its used length.
    void SerializeBlob(CVarBlob& blob);
    /// The text's bytes and a NUL. Loading takes the bytes up to the next NUL; a text whose NUL
    /// is not inside the buffer is skipped.
    void SerializeString(CString& str);
    /// The text scrambled with a random start shift, then as a string.
    void SerializeScrambledString(CString& str);
    /// A 32-bit count, then each text as a string. Loading empties the list first; a count that
    /// does not fit reads as 0, a negative one as 0, and loading stops at the first text that
    /// does not fit.
    void SerializeStringList(Uni::StringArray& list);
    /// n flags in (n + 7) / 8 bytes, flag i as bit i % 8 of byte i / 8; a non-zero int is a set
    /// flag, and loading gives 1 or 0.
    void SerializeFlags(int* pValues, int n);
    /// Up to three flags as bits 0..2 of one byte. A null pointer's bit stays 0 when storing and
    /// is ignored when loading; the byte is consumed either way.
    void SerializeFlags3(int* pA, int* pB, int* pC);
    void SerializeFlags2(int* pA, int* pB);
    /// day | month << 8 | year << 16, 0 for no date (day 0 or less). A loaded value is a date
    /// only for day 1..32, month 1..12 and year 1..2999.
    void SerializeDate(CDateValue& date);
    /// Two dwords, day | month << 8 | year << 16 and hour | minute << 8 | second << 16, both 0
    /// when the day is 0. In both directions the stamp is then set from the two dwords, so a
    /// stored stamp reads back equal to itself.
    void SerializeTimeStamp(CTimeStamp& stamp);

    /// The blocks the used bytes take: at least one, so that an empty record still exists.
    int GetBlockCount() const;
    /// Cuts the used bytes into GetBlockCount() zeroed blocks of BlockSize bytes at pBlocks,
    /// setting each block's position and count; returns the block count.
    int SplitIntoBlocks(BYTE* pBlocks) const;
    /// Refills the buffer from the payloads of n blocks, as far as the buffer reaches, zeroing
    /// the rest, and makes the stream a loading one at the start with Overflowed() cleared. A
    /// scan joins every record into one stream, so only the bytes an earlier record or write may
    /// have left are zeroed again, not the whole buffer.
    void JoinBlocks(const BYTE* pBlocks, int n);

private:
    // FALSE, with the overflow flag set, when n more bytes would pass the end of the buffer.
    bool Fits(int n);
    // Each moves n bytes and the position when they fit.
    bool Write(const void* pData, int n);
    bool Read(void* pData, int n);
    // Write or Read, as the stream's direction says.
    bool Transfer(BYTE* pValue, int n) { return m_bStoring ? Write(pValue, n) : Read(pValue, n); }
    bool TransferDword(DWORD& dwValue);
    bool TransferString(CString& str);

    // Notes that the bytes before nEnd may no longer be zero.
    void Touched(int nEnd) { m_nTouched = std::max(m_nTouched, nEnd); }

    BYTE* m_pCursor = m_Buffer;
    BYTE m_Buffer[BufferSize] = {};
    int m_nUsed = 0;
    /// Every byte from here to the end of the buffer is zero.
    int m_nTouched = 0;
    BOOL m_bStoring = FALSE;
    BOOL m_bOverflow = FALSE;
};
