#pragma once

// The process's data store for the length of a test, and a fixture whose store client is logged in
// to the shared peer. The caches and the client's log go below the binary's temporary base folder
// (x_table_test.cpp installs it for the whole binary).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/online/data_store.h"
#include "framework/online/online_settings.h"
#include "tests/framework/online/scoped_online_entry.h"
#include "tests/support/online_peer.h"
#include "tests/support/state_probes.h"

namespace data_store_fixture {

/// The store's prototypes, which the store gives no way back: reached as a derived class may.
struct PrototypeAccess : PtrArray<VarData3> {
    static std::vector<VarData3*>& Of(PtrArray<VarData3>& store) { return store.*(&PrototypeAccess::m_Items); }
};

/// Takes the store's prototypes, tables, account and client state aside when made; what a test
/// registers, builds or logs in is dropped at the end and the old state put back.
class ScopedDataStore {
public:
    ScopedDataStore()
    {
        PtrArray<VarData3>& store = *GetDataStore();
        std::swap(m_prototypes, PrototypeAccess::Of(store));
        m_tables.swap(store.m_Tables);
        std::swap(m_bEnabled, store.m_bEnabled);
        std::swap(m_strUser, store.m_strUser);
        std::swap(m_strPassword, store.m_strPassword);
        m_client.CopyFrom(store.m_Client);
        store.m_Client.Reset();
    }
    ~ScopedDataStore()
    {
        PtrArray<VarData3>& store = *GetDataStore();
        store.StopWorkers();
        // As the program's exit does: the store outlives the statics that a live worker's thread
        // object touches when it goes.
        store.DisconnectLive();
        store.DeleteItems();
        std::swap(m_prototypes, PrototypeAccess::Of(store));
        m_tables.swap(store.m_Tables);
        std::swap(m_bEnabled, store.m_bEnabled);
        std::swap(m_strUser, store.m_strUser);
        std::swap(m_strPassword, store.m_strPassword);
        store.m_Client.CopyFrom(m_client);
    }
    ScopedDataStore(const ScopedDataStore&) = delete;
    ScopedDataStore& operator=(const ScopedDataStore&) = delete;

private:
    std::vector<VarData3*> m_prototypes;
    XTableArray m_tables;
    BOOL m_bEnabled = FALSE;
    CString m_strUser;
    CString m_strPassword;
    CloudDriveClient m_client;
};

/// The store as a test could leave it changed: a test that keeps a table, a type, the account or a
/// login fails itself.
inline const test_support::StateProbeRegistration kDataStoreProbe { "the online data store", [] {
    PtrArray<VarData3>& store = *GetDataStore();
    std::string text = "enabled " + std::to_string(store.m_bEnabled) + "\nuser " + std::string(store.m_strUser)
        + "\npassword " + std::string(store.m_strPassword) + "\ntypes " + std::to_string(store.GetCount())
        + "\ntoken " + std::string(store.m_Client.m_strToken) + "\noffline " + std::to_string(store.m_Client.m_bOffline)
        + "\nsilent " + std::to_string(store.m_Client.m_bSilent);
    for (const std::unique_ptr<XTable>& pTable : store.m_Tables)
        text += "\ntable " + std::string(pTable->m_strName);
    return text;
} };

/// The "Online" entries that point every client at the shared peer (its drive, its live channel
/// and its CA) with short waits, for a scope; made once the test's profile is open.
struct ScopedPeerEntries {
    ScopedOnlineEntry ca { OnlineSetting::TrustedCaFile, test_support::OnlinePeer::Shared().ca_file() };
    ScopedOnlineEntry connect { OnlineSetting::ConnectTimeoutMs, "5000" };
    ScopedOnlineEntry receive { OnlineSetting::ReceiveTimeoutMs, "2000" };
    ScopedOnlineEntry drive { OnlineSetting::DriveApiUrl, test_support::OnlinePeer::Shared().drive_base_url() };
    // The store's client subscribes its live channel at every login: to the peer, never out.
    ScopedOnlineEntry live { OnlineSetting::LiveServerUrl, test_support::OnlinePeer::Shared().live_url() };
};

/// A test against the shared peer whose data store client is logged in as "test-user", silent (a
/// refused request shows no box), with the requests of the login forgotten.
class StoreTestBase : public test_support::OnlinePeerTestBase {
protected:
    void SetUp() override
    {
        OnlinePeerTestBase::SetUp();
        m_app.SetRegistryKey("DataStoreTest");
        m_entries = std::make_unique<ScopedPeerEntries>();
        m_store = std::make_unique<ScopedDataStore>();
        ASSERT_TRUE(client().SetAccountAndLogin("test-user", "test-pass"));
        client().m_bSilent = TRUE;
        Command("requests_clear");
    }
    void TearDown() override
    {
        m_store.reset();
        m_entries.reset();
    }

    static CloudDriveClient& client() { return *GetDriveClient(); }
    void Command(const std::string& name, const std::string& arguments = "{}")
    {
        ASSERT_TRUE(test_support::ReplyOk(peer().Command(name, arguments))) << name << " " << arguments;
    }
    std::string CommandReply(const std::string& name, const std::string& arguments = "{}")
    {
        return peer().Command(name, arguments);
    }
    /// The write requests since the last call, as "METHOD body"; the record is cleared.
    std::vector<std::string> TakeWrites()
    {
        std::vector<std::string> sent;
        for (const std::string& request : test_support::ReplyElements(CommandReply("requests"), "requests")) {
            const std::string method = test_support::ReplyText(request, "method");
            if (method != "GET")
                sent.push_back(method + " " + test_support::ReplyText(request, "body"));
        }
        Command("requests_clear");
        return sent;
    }
    /// The request lines the peer saw since the last requests_clear.
    std::vector<std::string> RequestLines()
    {
        return test_support::ReplyTexts(peer().Command("request_lines", "{}"), "lines");
    }
    /// A loaded table of that name in the store, reading no cache.
    XTable& AddTable(const char* pszName, BOOL bReadOnly = FALSE)
    {
        XTableArray& tables = *GetTableArray();
        tables.push_back(std::make_unique<XTable>());
        XTable& table = *tables.back();
        table.m_strName = pszName;
        table.m_bReadOnly = bReadOnly;
        table.m_bLoaded = TRUE;
        return table;
    }

    CWinApp m_app { "scrivlo" };
    std::unique_ptr<ScopedPeerEntries> m_entries;
    std::unique_ptr<ScopedDataStore> m_store;
};

} // namespace data_store_fixture
