#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/contacts/contact_stores.h"
#include "app/contacts/domiv.h"
#include "app/contacts/gremvo_s.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/kunden.h"
#include "app/contacts/kunden10.h"
#include "app/contacts/kunden6.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/app/temp_base_folder.h"

namespace {
namespace contact_stores_test {
using namespace contacts_test;

namespace {

/// A record of each class that reads a local source, with the source it belongs to.
struct SourceRecord {
    int nType;
    std::unique_ptr<CVarData> (*pfnNew)();
};

template <class Record>
std::unique_ptr<CVarData> New()
{
    return std::make_unique<Record>();
}

const SourceRecord kSourceRecords[] = {
    {1, New<CDomiv>},   {2, New<CKunden>},  {3, New<CKunden4>}, {4, New<CDomiv3>}, {5, New<CGremvoS>}, {6, New<CKunden5>},
    {7, New<CKunden6>}, {8, New<Kunden7>},  {9, New<Kunden8>},  {10, New<Kunden9>}, {11, New<Kunden10>},
    {12, New<Kunden10>},
};

/// Two records in the record file of every local source, each folder set as its source's.
std::vector<std::unique_ptr<SiblingFolder>> FillEverySource()
{
    std::vector<std::unique_ptr<SiblingFolder>> folders;
    for (const SourceRecord& source : kSourceRecords) {
        folders.push_back(std::make_unique<SiblingFolder>(source.nType));
        // The store of versions 10 and 11 follows the current source.
        g_ContactTyp = source.nType;
        const std::string path = folders.back()->file(GetContactSource(source.nType).pszRecordFile);
        const std::unique_ptr<CVarData> first = source.pfnNew();
        const std::unique_ptr<CVarData> second = source.pfnNew();
        WriteRecords(path, {first.get(), second.get()});
    }
    return folders;
}

} // namespace

TEST(ContactStoresTest, AStoreNeverCreatesOrWritesItsFile)
{
    for (const SourceRecord& source : kSourceRecords) {
        SCOPED_TRACE(source.nType);
        SiblingFolder folder(source.nType);
        const std::unique_ptr<CVarData> record = source.pfnNew();
        CVarBase* pStore = record->GetStore();
        EXPECT_TRUE(pStore->IsReadOnly());
        EXPECT_EQ(std::string(pStore->GetFileName()), folder.path() + "/" + GetContactSource(source.nType).pszRecordFile);
        EXPECT_FALSE(pStore->Open());
        EXPECT_FALSE(pStore->InsertRecord(*record, TRUE));
        EXPECT_FALSE(record->ReadNext());
        EXPECT_FALSE(record->ScanFailed());
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

TEST(ContactStoresTest, AHoldTakenOnASiblingStoreGoesBackToIt)
{
    SiblingFolder folder(1);
    const std::string path = folder.file("daten/kontakte.vdt");
    {
        CDomiv written;
        WriteRecords(path, {&written});
    }
    const int nDocumentOpens = g_DefaultVarBase.m_nOpenCount;
    {
        CDomiv record;
        ASSERT_TRUE(record.HoldStore());
        EXPECT_EQ(g_DomivVarBase.m_nHeaderHolds, 1);
    }
    EXPECT_EQ(g_DomivVarBase.m_nHeaderHolds, 0);
    EXPECT_EQ(g_DomivVarBase.m_nOpenCount, 0);
    EXPECT_EQ(g_DefaultVarBase.m_nOpenCount, nDocumentOpens);
    // Another store on the file takes the header lock at once.
    CVarBase other;
    other.SetFileName(path.c_str());
    other.m_dwLockTimeout = 0;
    ASSERT_TRUE(other.Open());
    BYTE header[CVarBase::HeaderSize];
    EXPECT_TRUE(other.ReadHeader(header));
    other.WriteHeader(header, FALSE);
    other.Close();
}

// The iteration records are process-wide and may still be scanning when the process exits;
// their stores must outlive them, or ending the scan would touch a destroyed store.
TEST(ContactStoresTest, AProcessMayExitWhileEveryIterationIsSuspended)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::vector<std::unique_ptr<SiblingFolder>> folders = FillEverySource();
            CKontaktData* pContact = GetCurrentContact();
            pContact->Reset();
            bool bAllSuspended = true;
            for (const SourceRecord& source : kSourceRecords) {
                g_ContactTyp = source.nType;
                bAllSuspended = bAllSuspended && pContact->LoadNext();
            }
            // The files stay open for the suspended scans; their folders go now, since the
            // process ends without unwinding.
            for (const std::unique_ptr<SiblingFolder>& folder : folders)
                std::filesystem::remove_all(folder->path());
            std::filesystem::remove_all(app_test::base_folder());
            std::exit(bAllSuspended ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace contact_stores_test
} // namespace
