#include "framework/base/var_data.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/base/var_base.h"
#include "framework/base/var_stream.h"

namespace {

constexpr int kWindowBlocks = 1024;

/// The marks of a damaged block: an in-use byte that no writer sets, an id far beyond any counter,
/// and a position past the second block of a record.
bool LooksBroken(const BYTE* pBlock)
{
    return pBlock[CVarBase::blockInUse] > 1 && CVarBase::BlockRecordId(pBlock) > 100000000 &&
           pBlock[CVarBase::blockCount] > 1 && pBlock[CVarBase::blockPosition] > 1;
}

/// Whether pNext is the block after pBlock in the same record.
bool Continues(const BYTE* pNext, const BYTE* pBlock)
{
    return CVarBase::BlockRecordId(pNext) == CVarBase::BlockRecordId(pBlock) &&
           pNext[CVarBase::blockCount] == pBlock[CVarBase::blockCount] &&
           pNext[CVarBase::blockPosition] == pBlock[CVarBase::blockPosition] + 1;
}

} // namespace

BOOL AllocBlockBuffer(BYTE** ppBuffer)
{
    *ppBuffer = new (std::nothrow) BYTE[size_t(kWindowBlocks) * CVarBase::BlockSize]();
    return *ppBuffer != nullptr;
}

CVarData::~CVarData()
{
    EndScan();
    if (m_bHoldsStore)
        ReleaseStore();
}

void CVarData::Init()
{
    EndScan();
    if (m_bHoldsStore)
        ReleaseStore();
    m_nScanPos = 0;
    m_nFirstBlock = 0;
    m_nStamp = 0;
    m_nBlockCount = 0;
    m_bInUse = FALSE;
    m_dwId = 0;
}

void CVarData::Serialize(CVarStream& s)
{
    const CVarBase* pStore = GetStore();
    if (pStore != nullptr && pStore->m_bStampMode)
        s.SerializeInt32(m_nStamp);
}

CVarBase* CVarData::GetStore()
{
    return &g_DefaultVarBase;
}

BOOL CVarData::HoldStore()
{
    if (m_bHoldsStore)
        ReleaseStore();
    CVarBase* pStore = GetStore();
    if (!pStore->Open())
        return FALSE;
    BYTE header[CVarBase::HeaderSize];
    if (!pStore->ReadHeader(header)) {
        pStore->Close();
        return FALSE;
    }
    m_pHoldStore = pStore;
    m_bHoldsStore = TRUE;
    return TRUE;
}

void CVarData::ReleaseStore()
{
    CVarBase* pStore = m_pHoldStore;
    m_bHoldsStore = FALSE;
    m_pHoldStore = nullptr;
    if (pStore == nullptr)
        return;
    const BYTE header[CVarBase::HeaderSize] = {};
    pStore->WriteHeader(header, FALSE);
    pStore->Close();
}

void CVarData::EndScan()
{
    if (m_pScanStore != nullptr)
        m_pScanStore->Close();
    m_pScanStore = nullptr;
    m_StaleCopies.clear();
    delete[] m_pScanWindow;
    m_pScanWindow = nullptr;
    delete m_pScanStream;
    m_pScanStream = nullptr;
    m_nScanTotal = 0;
    m_nWindowFirst = 0;
    m_nWindowCount = 0;
}

BOOL CVarData::FailScan()
{
    EndScan();
    m_bScanFailed = TRUE;
    return FALSE;
}

BOOL CVarData::ReadNext()
{
    if (m_nScanTotal == 0) {
        EndScan();
        m_bScanFailed = FALSE;
        m_nScanPos = 1; // block 0 is the header
        if (!AllocBlockBuffer(&m_pScanWindow))
            return FailScan();
        m_pScanStream = new (std::nothrow) CVarStream(FALSE);
        if (m_pScanStream == nullptr)
            return FailScan();
        CVarBase* pStore = GetStore();
        BOOL bMissing = FALSE;
        if (!pStore->OpenExisting(&bMissing)) {
            EndScan();
            m_bScanFailed = !bMissing;
            return FALSE;
        }
        // The store stays open until the scan ends, so that a suspended scan finds it again.
        m_pScanStore = pStore;
        m_nScanTotal = pStore->GetBlockCount();
        // A store that may write frees stale copies as it builds its index; a read-only one
        // only names them. An index built since the file last changed is taken as it is.
        if (pStore->RefreshIndex()) {
            for (const CVarBase::CStaleCopy& copy : pStore->m_StaleCopies)
                m_StaleCopies.emplace_back(copy.nFirst, copy.dwId);
        }
    }

    CVarBase* pStore = m_pScanStore;
    while (m_nScanPos < m_nScanTotal) {
        const int nBlock = m_nScanPos;
        if (nBlock < m_nWindowFirst || nBlock >= m_nWindowFirst + m_nWindowCount) {
            m_nWindowFirst = nBlock;
            m_nWindowCount = 0;
            const int nLoad = std::min(m_nScanTotal - nBlock, kWindowBlocks);
            if (!pStore->ReadBlocks(nBlock, nLoad, m_pScanWindow))
                return FailScan();
            m_nWindowCount = nLoad;
        }
        BYTE* pBlock = m_pScanWindow + size_t(nBlock - m_nWindowFirst) * CVarBase::BlockSize;
        if (LooksBroken(pBlock) && nBlock + 1 < m_nScanTotal) {
            BYTE next[CVarBase::BlockSize];
            if (pStore->ReadBlocks(nBlock + 1, 1, next) && !Continues(next, pBlock)) {
                // A read-only store refuses the write; the block is still skipped in the window.
                std::memset(pBlock, 0, CVarBase::BlockSize);
                BYTE zero[CVarBase::BlockSize] = {};
                pStore->WriteBlocks(nBlock, 1, zero, 0);
            }
        }
        if (pBlock[CVarBase::blockInUse] == 0) {
            ++m_nScanPos;
            continue;
        }
        const int nCount = pBlock[CVarBase::blockCount];
        const int nClaimed = CVarBase::ClaimedBlocks(pBlock);
        // Every record, of any type, is passed over by its count only when it is whole. What a
        // write cut off by a kill left (or a record that runs past the end of the file) is passed
        // over only as far as its blocks are there, so that a record written into its missing
        // blocks is still found.
        const int nAvailable = std::min(nClaimed, m_nScanTotal - nBlock);
        const BYTE* pRecord = pStore->GetCachedBlocks(*this, nBlock, nAvailable);
        if (pRecord == nullptr)
            return FailScan();
        if (!CVarBase::IsWholeRecord(pRecord, CVarBase::BlockSize, nAvailable)) {
            m_nScanPos += CVarBase::RunBlocks(pRecord, CVarBase::BlockSize, nAvailable);
            continue;
        }
        if (pRecord[CVarBase::blockType] != m_nObjectType ||
            std::find(m_StaleCopies.begin(), m_StaleCopies.end(), std::make_pair(nBlock, CVarBase::BlockRecordId(pRecord))) !=
                m_StaleCopies.end()) {
            m_nScanPos += nClaimed;
            continue;
        }
        const BYTE byInUse = pRecord[CVarBase::blockInUse];
        const DWORD dwId = CVarBase::BlockRecordId(pRecord);
        m_pScanStream->JoinBlocks(pRecord, nCount);
        m_dwId = dwId;
        m_nFirstBlock = nBlock;
        Serialize(*m_pScanStream);
        m_bInUse = byInUse;
        m_dwId = dwId;
        m_nBlockCount = nCount;
        m_nFirstBlock = nBlock;
        m_nScanPos += nClaimed;
        return TRUE;
    }
    EndScan();
    return FALSE;
}

void CopyVarData(CVarData& dst, const CVarData& src)
{
    CVarStream s(TRUE);
    // Storing reads the record's fields and changes none of them.
    const_cast<CVarData&>(src).Serialize(s);
    s.RestartLoading();
    dst.Serialize(s);
}
