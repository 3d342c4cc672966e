#pragma once

#include "platform/mfc/mfc.h"
#include "platform/services/digest.h"

/// An MD5 digest (RFC 1321) built up from any number of byte runs.
class Md5Digest {
public:
    Md5Digest() = default;
    /// The finished digest of the text's bytes (no terminating NUL).
    explicit Md5Digest(const CString& strText);

    /// Adds bytes; ignored once the digest is finished.
    void Update(const void* pData, size_t nLength);
    /// Pads, appends the length and keeps the digest; the running state starts over. A second
    /// call changes nothing.
    void Finish();

    BOOL IsFinished() const { return m_bFinished; }
    /// 32 lowercase hex digits in digest order, or an empty text while not finished.
    CString GetHex() const;

private:
    platform::services::Md5 m_State;
    BOOL m_bFinished = FALSE;
    BYTE m_Digest[16] = {};
};

/// The MD5 of the text's bytes as 32 lowercase hex digits.
CString Md5Hex(const CString& strText);
