#include "framework/base/var_stream.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "framework/base/date_value.h"
#include "framework/base/string_scrambling.h"
#include "framework/base/time_stamp.h"
#include "framework/base/uni_array.h"
#include "framework/base/var_blob.h"

namespace {

// The longest blob the length word may announce; longer blobs are cut to it.
constexpr int kMaxBlobLength = 65530;

DWORD PackDate(int day, int month, int year)
{
    return DWORD(day & 0xFF) | DWORD(month & 0xFF) << 8 | DWORD(year & 0xFFFF) << 16;
}

/// The eight flag values that each byte of a flag run holds, lowest bit first.
using FlagByteValues = std::array<std::array<int, 8>, 256>;

const FlagByteValues& FlagValuesOfBytes()
{
    static const FlagByteValues table = [] {
        FlagByteValues values {};
        for (unsigned nByte = 0; nByte < values.size(); ++nByte) {
            for (unsigned nBit = 0; nBit < 8; ++nBit)
                values[nByte][nBit] = int((nByte >> nBit) & 1U);
        }
        return values;
    }();
    return table;
}

} // namespace

CVarStream::CVarStream(BOOL bStoring)
    : m_bStoring(bStoring)
{
}

void CVarStream::RestartLoading()
{
    m_pCursor = m_Buffer;
    m_nUsed = 0;
    m_bStoring = FALSE;
    m_bOverflow = FALSE;
}

bool CVarStream::Fits(int n)
{
    if (n > GetRemaining()) {
        m_bOverflow = TRUE;
        return false;
    }
    return true;
}

bool CVarStream::Write(const void* pData, int n)
{
    if (!Fits(n))
        return false;
    if (n > 0)
        std::memcpy(m_pCursor, pData, size_t(n));
    m_pCursor += n;
    m_nUsed += n;
    Touched(m_nUsed);
    return true;
}

bool CVarStream::Read(void* pData, int n)
{
    if (!Fits(n))
        return false;
    if (n > 0)
        std::memcpy(pData, m_pCursor, size_t(n));
    m_pCursor += n;
    m_nUsed += n;
    return true;
}

bool CVarStream::TransferDword(DWORD& dwValue)
{
    BYTE bytes[4] = { BYTE(dwValue), BYTE(dwValue >> 8), BYTE(dwValue >> 16), BYTE(dwValue >> 24) };
    if (!Transfer(bytes, 4))
        return false;
    dwValue = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
    return true;
}

void CVarStream::SerializeInt32(int& nValue)
{
    DWORD dwValue = DWORD(nValue);
    if (TransferDword(dwValue))
        nValue = int(dwValue);
}

void CVarStream::SerializeUInt32(DWORD& dwValue)
{
    TransferDword(dwValue);
}

void CVarStream::SerializeInt16(short& nValue)
{
    const auto wValue = WORD(nValue);
    BYTE bytes[2] = { BYTE(wValue), BYTE(wValue >> 8) };
    if (Transfer(bytes, 2))
        nValue = short(WORD(bytes[0] | bytes[1] << 8));
}

void CVarStream::SerializeByte(BYTE& bValue)
{
    Transfer(&bValue, 1);
}

void CVarStream::SerializeBlob(CVarBlob& blob)
{
    const int nStored = std::min(blob.m_nUsed, kMaxBlobLength);
    BYTE length[2] = { BYTE(nStored), BYTE(nStored >> 8) };
    if (!Transfer(length, 2))
        return;
    const int n = length[0] | length[1] << 8;
    if (m_bStoring) {
        Write(blob.m_pData, n);
        return;
    }
    if (!Fits(n))
        return;
    // The bytes stay consumed when the blob cannot grow, so the fields after it still line up.
    if (blob.m_nCapacity >= n || blob.SetSize(n)) {
        if (n > 0)
            std::memcpy(blob.m_pData, m_pCursor, size_t(n));
        blob.m_nUsed = n;
    }
    m_pCursor += n;
    m_nUsed += n;
}

bool CVarStream::TransferString(CString& str)
{
    if (m_bStoring)
        return Write(str.GetString(), str.GetLength() + 1);
    // Most texts of a record are empty: their NUL is the next byte, with no search and no copy.
    if (GetRemaining() > 0 && *m_pCursor == 0) {
        str.Empty();
        ++m_pCursor;
        ++m_nUsed;
        return true;
    }
    const void* pNul = std::memchr(m_pCursor, 0, size_t(GetRemaining()));
    if (pNul == nullptr) {
        m_bOverflow = TRUE;
        return false;
    }
    const int nLength = int(static_cast<const BYTE*>(pNul) - m_pCursor);
    // Copied into the text's own buffer: a record's texts are read again for every record of a
    // scan, and most of them fit where the previous record's text was.
    std::memcpy(str.GetBufferSetLength(nLength), m_pCursor, size_t(nLength));
    str.ReleaseBuffer(nLength);
    m_pCursor += nLength + 1;
    m_nUsed += nLength + 1;
    return true;
}

void CVarStream::SerializeString(CString& str)
{
    TransferString(str);
}

void CVarStream::SerializeScrambledString(CString& str)
{
    if (m_bStoring) {
        CString strScrambled = ScrambleString(str, 0);
        TransferString(strScrambled);
        return;
    }
    CString strScrambled;
    if (TransferString(strScrambled))
        UnscrambleStringTo(strScrambled, str);
}

void CVarStream::SerializeStringList(Uni::StringArray& list)
{
    if (m_bStoring) {
        int nCount = list.GetCount();
        SerializeInt32(nCount);
        // Each text is a value of its own: one that does not fit is skipped, the rest still go.
        for (CString& str : list)
            TransferString(str);
        return;
    }
    list.RemoveAll();
    int nCount = 0;
    SerializeInt32(nCount);
    // The count comes from a file; only the texts that are really there are read, so a wild
    // count ends at the buffer's end instead of looping or reserving for it.
    for (int i = 0; i < nCount; ++i) {
        CString str;
        if (!TransferString(str))
            break;
        list.Add(str);
    }
}

void CVarStream::SerializeFlags(int* pValues, int n)
{
    if (n <= 0)
        return;
    const int nBytes = (n + 7) / 8;
    if (!Fits(nBytes))
        return;
    if (m_bStoring) {
        std::memset(m_pCursor, 0, size_t(nBytes));
        for (int i = 0; i < n; ++i) {
            if (pValues[i] != 0)
                m_pCursor[i / 8] |= BYTE(1 << (i % 8));
        }
        Touched(m_nUsed + nBytes);
    } else {
        // A byte's eight values at once from a table: a record's 200 group flags are read with
        // every contact of a list.
        const FlagByteValues& table = FlagValuesOfBytes();
        for (int nByte = 0; nByte < nBytes; ++nByte) {
            const int nInByte = std::min(8, n - nByte * 8);
            std::copy_n(table[m_pCursor[nByte]].begin(), nInByte, pValues + nByte * 8);
        }
    }
    m_pCursor += nBytes;
    m_nUsed += nBytes;
}

void CVarStream::SerializeFlags3(int* pA, int* pB, int* pC)
{
    int* const flags[3] = { pA, pB, pC };
    BYTE bValue = 0;
    if (m_bStoring) {
        for (int i = 0; i < 3; ++i) {
            if (flags[i] != nullptr && *flags[i] != 0)
                bValue |= BYTE(1 << i);
        }
    }
    if (!Transfer(&bValue, 1) || m_bStoring)
        return;
    for (int i = 0; i < 3; ++i) {
        if (flags[i] != nullptr)
            *flags[i] = (bValue >> i) & 1;
    }
}

void CVarStream::SerializeFlags2(int* pA, int* pB)
{
    SerializeFlags3(pA, pB, nullptr);
}

void CVarStream::SerializeDate(CDateValue& date)
{
    DWORD dwValue = date.m_nDay <= 0 ? 0 : PackDate(date.m_nDay, date.m_nMonth, date.m_nYear);
    if (!TransferDword(dwValue) || m_bStoring)
        return;
    date.SetChecked(int(dwValue & 0xFF), int((dwValue >> 8) & 0xFF), int(dwValue >> 16));
}

void CVarStream::SerializeTimeStamp(CTimeStamp& stamp)
{
    BYTE bytes[8] = {};
    if (stamp.m_nDay != 0) {
        const DWORD dwDate = PackDate(stamp.m_nDay, stamp.m_nMonth, stamp.m_nYear);
        const DWORD dwTime = PackDate(stamp.m_nHour, stamp.m_nMinute, stamp.m_nSecond);
        for (int i = 0; i < 4; ++i) {
            bytes[i] = BYTE(dwDate >> (8 * i));
            bytes[4 + i] = BYTE(dwTime >> (8 * i));
        }
    }
    if (!Transfer(bytes, 8))
        return;
    DWORD dwDate = 0;
    DWORD dwTime = 0;
    for (int i = 0; i < 4; ++i) {
        dwDate |= DWORD(bytes[i]) << (8 * i);
        dwTime |= DWORD(bytes[4 + i]) << (8 * i);
    }
    stamp.SetPacked(dwDate, dwTime);
}

int CVarStream::GetBlockCount() const
{
    return std::max(1, (m_nUsed + BlockPayloadSize - 1) / BlockPayloadSize);
}

int CVarStream::SplitIntoBlocks(BYTE* pBlocks) const
{
    const int nBlocks = GetBlockCount();
    std::memset(pBlocks, 0, size_t(nBlocks) * BlockSize);
    for (int i = 0; i < nBlocks; ++i) {
        BYTE* pBlock = pBlocks + size_t(i) * BlockSize;
        pBlock[1] = BYTE(i);
        pBlock[2] = BYTE(nBlocks);
        const int nFirst = i * BlockPayloadSize;
        const int nBytes = std::min(BlockPayloadSize, m_nUsed - nFirst);
        if (nBytes > 0)
            std::memcpy(pBlock + BlockPayloadOffset, m_Buffer + nFirst, size_t(nBytes));
    }
    return nBlocks;
}

void CVarStream::JoinBlocks(const BYTE* pBlocks, int n)
{
    int nJoined = 0;
    for (int i = 0; i < n; ++i) {
        const int nFirst = i * BlockPayloadSize;
        const int nBytes = std::min(BlockPayloadSize, BufferSize - nFirst);
        if (nBytes <= 0)
            break;
        std::memcpy(m_Buffer + nFirst, pBlocks + size_t(i) * BlockSize + BlockPayloadOffset, size_t(nBytes));
        nJoined = nFirst + nBytes;
    }
    if (m_nTouched > nJoined)
        std::memset(m_Buffer + nJoined, 0, size_t(m_nTouched - nJoined));
    m_nTouched = nJoined;
    RestartLoading();
}
