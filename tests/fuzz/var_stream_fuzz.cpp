// Record blocks from a file that anything may have written, loaded into a record with a field of
// every kind the stream knows: loading must stay inside the buffer, and what it loaded must store
// as bytes that load back to the same record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/base/date_value.h"
#include "framework/base/time_stamp.h"
#include "framework/base/uni_array.h"
#include "framework/base/var_blob.h"
#include "framework/base/var_data.h"
#include "framework/base/var_stream.h"

namespace {

constexpr int k_flag_count = 11;

class CEveryFieldRecord : public CVarData {
public:
    void Serialize(CVarStream& s) override
    {
        CVarData::Serialize(s);
        s.SerializeInt32(m_nInt);
        s.SerializeUInt32(m_dwWord);
        s.SerializeInt16(m_nShort);
        s.SerializeByte(m_byByte);
        s.SerializeString(m_strText);
        s.SerializeBlob(m_Blob);
        s.SerializeStringList(m_astrList);
        s.SerializeFlags(m_anFlags, k_flag_count);
        s.SerializeFlags3(&m_nFlagA, nullptr, &m_nFlagC);
        s.SerializeFlags2(&m_nFlagD, &m_nFlagE);
        s.SerializeDate(m_Date);
        s.SerializeTimeStamp(m_Stamp);
        s.SerializeString(m_strTail);
        // Last, since its stored bytes differ from one storing to the next.
        m_nPlainBytes = s.GetUsed();
        s.SerializeScrambledString(m_strScrambled);
    }

    int m_nInt = 0;
    DWORD m_dwWord = 0;
    short m_nShort = 0;
    BYTE m_byByte = 0;
    CString m_strText;
    CVarBlob m_Blob;
    Uni::StringArray m_astrList;
    int m_anFlags[k_flag_count] = {};
    int m_nFlagA = 0;
    int m_nFlagC = 0;
    int m_nFlagD = 0;
    int m_nFlagE = 0;
    CDateValue m_Date;
    CTimeStamp m_Stamp;
    CString m_strTail;
    CString m_strScrambled;
    int m_nPlainBytes = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input is a record's blocks as they lie in the file, the last one padded with zeros.
    const int blocks = int(std::min<std::size_t>((size + CVarStream::BlockSize - 1) / CVarStream::BlockSize, 255));
    std::vector<BYTE> bytes(std::size_t(blocks) * CVarStream::BlockSize);
    if (!bytes.empty())
        std::memcpy(bytes.data(), data, std::min(size, bytes.size()));

    CVarStream loading(FALSE);
    loading.JoinBlocks(bytes.data(), blocks);
    CEveryFieldRecord loaded;
    loaded.Serialize(loading);
    if (loading.GetUsed() > CVarStream::BufferSize)
        std::abort();

    CVarStream first(TRUE);
    loaded.Serialize(first);
    if (first.Overflowed())
        return 0;
    const std::vector<BYTE> first_bytes(first.GetData(), first.GetData() + first.GetUsed());
    first.RestartLoading();
    CEveryFieldRecord again;
    again.Serialize(first);
    CVarStream second(TRUE);
    again.Serialize(second);
    if (first.Overflowed() || second.Overflowed() || again.m_nPlainBytes != loaded.m_nPlainBytes ||
        std::memcmp(second.GetData(), first_bytes.data(), std::size_t(loaded.m_nPlainBytes)) != 0)
        std::abort();
    // Byte 255 has no scrambled form of its own and reads back as the end of the text.
    if (loaded.m_strScrambled.Find(char(0xFF)) < 0 &&
        (again.m_strScrambled != loaded.m_strScrambled || second.GetUsed() != int(first_bytes.size())))
        std::abort();
    return 0;
}
