#pragma once

// A record for store tests whose stored form follows from its id and length alone, so that an
// outside reader of the file (oracles/vdt_file.py) can check every payload: an int32 length L,
// then L bytes, byte i being TestRecordByte(id, i).

#include "framework/base/var_base.h"
#include "framework/base/var_data.h"
#include "framework/base/var_stream.h"

inline BYTE TestRecordByte(DWORD id, int i)
{
    return BYTE((id * 31 + (id >> 8) * 3 + DWORD(i) * 7) & 0xFF);
}

/// Bytes of the stored form beyond the payload: the length field.
inline constexpr int kTestRecordOverhead = 4;

class CTestRecord : public CVarData {
public:
    /// A record of the given object type whose payload has `length` bytes, kept in `store` (the
    /// default store when null).
    explicit CTestRecord(int objectType = 1, int length = 0, CVarBase* store = nullptr) : m_pStore(store)
    {
        m_nObjectType = objectType;
        m_nLength = length;
    }
    /// The record's store length for a stored form of `bytes` bytes.
    static int LengthForStoredSize(int bytes) { return bytes - kTestRecordOverhead; }

    void Init() override
    {
        CVarData::Init();
        m_nLength = 0;
        m_bIntact = TRUE;
    }

    void Serialize(CVarStream& s) override
    {
        CVarData::Serialize(s);
        const BOOL storing = s.IsStoring();
        if (!storing) {
            m_nLength = 0;
            m_bIntact = TRUE;
        }
        s.SerializeInt32(m_nLength);
        if (m_nLength < 0 || m_nLength > 60000) { // nothing a stream can hold
            m_bIntact = FALSE;
            return;
        }
        for (int i = 0; i < m_nLength; ++i) {
            const BYTE expected = TestRecordByte(m_dwId, i);
            BYTE value = storing ? expected : BYTE(~expected); // a skipped byte must not pass
            s.SerializeByte(value);
            if (value != expected)
                m_bIntact = FALSE;
        }
    }

    CVarBase* GetStore() override { return m_pStore ? m_pStore : CVarData::GetStore(); }

    int m_nLength = 0;
    /// After loading: the payload was the one the record's id and length give.
    BOOL m_bIntact = TRUE;

private:
    CVarBase* m_pStore;
};
