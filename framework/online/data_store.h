#pragma once

// The online record store of the process: the record types registered for the online path (their
// prototypes), the synced tables built from them, the cloud drive client and the account. Its
// enabled flag decides at every record operation whether records live in synced tables or in
// local files.
//
// The store is made on first use and lives until the process ends; the client inside it is
// destroyed first, then the tables, then the prototypes. Everything runs on the user-interface
// thread. The account is read from a data folder's "local.ini" (the section of this computer, key
// "clouddrive", a UTF-8 JSON object); only "enabled" and "user" are ever written back, into this
// program's own "local.ini": the password lives in memory for the run.

#include "framework/base/uni_array.h"
#include "framework/online/cloud_drive_client.h"
#include "framework/online/var_data3.h"
#include "framework/online/x_table_array.h"
#include "platform/mfc/mfc.h"

template <class T>
class PtrArray;

/// The data store: an owning list of record prototypes whose spare (for a bad index) is a record
/// of type 0 without a table name, with the tables, the client and the account beside it.
template <>
class PtrArray<VarData3> : public Uni::BasicClassArrayT<VarData3> {
public:
    /// The key of the account in the per-computer section of "local.ini".
    static constexpr const char* AccountKey = "clouddrive";

    /// Empty and disabled; the client's login sends the process's client id.
    PtrArray();

    /// Takes ownership of a prototype and appends it; its index. Its table exists only after the
    /// next connect builds the tables.
    int RegisterType(VarData3* pPrototype);
    /// Reads the account from the "local.ini" at pszIniPath (null or empty: this program's data
    /// folder): enabled when "enabled" reads as the integer 1 (true, 1 or "1"), the user's name,
    /// and the password unscrambled. A missing key or a value that is not JSON gives an empty,
    /// disabled account. TRUE.
    BOOL LoadCloudSettings(const char* pszIniPath);
    /// Writes {"enabled", "user"} into this program's own "local.ini", whatever file the account
    /// came from; the password is never written. FALSE when the file could not be written.
    BOOL SaveCloudSettings();
    /// Deletes every table without writing its cache, and resets the client: token and drive
    /// data emptied, offline cleared, the live channel disconnected. The account stays.
    void StopWorkers();
    /// Ends the client's live channel, waits for its worker and lets go of the worker's thread;
    /// tables, login and account stay, and the next login connects a fresh channel. The store is
    /// made early and so destroyed late, after statics that a thread object touches when it goes:
    /// the program's exit calls this first.
    void DisconnectLive();

    /// Runs the account dialog over pParent with the store's switch, user and password. TRUE when
    /// the user confirmed values that differ from the store's (the user's name compared with
    /// case), which the store then takes; FALSE at any other end, with nothing changed.
    BOOL EditAccount(CWnd* pParent);
    /// Tells the user why the last login failed and answers whether to try again. No answer from
    /// the drive: "Wiederholen" (TRUE), "Offline starten" (the client goes offline, TRUE) or
    /// "Abbrechen". A refused or unknown account: said, then the account dialog over the main
    /// window; a changed account is saved and TRUE. Any other status: the drive's error with its
    /// number and text, FALSE.
    BOOL ShowLoginError();
    /// Logs in and builds the tables anew: the workers stopped, a login repeated as long as the
    /// user asks to (ShowLoginError), a table per registered type in registration order, their
    /// caches read and their status asked. TRUE when the store is ready, online or offline by the
    /// user's choice; offline the cloud bar is shown. FALSE while the store is switched off, when
    /// the user gives up, or when the drive refused the table descriptions (the tables stay built).
    BOOL Connect();

    XTableArray m_Tables;
    /// The store's client; the only one that opens a live channel.
    CloudDriveClient m_Client { this };
    /// Records live in synced tables while it is set.
    BOOL m_bEnabled = FALSE;
    CString m_strUser;
    /// In clear text, in memory only.
    CString m_strPassword;
};

/// The process's data store, made on first use.
PtrArray<VarData3>* GetDataStore();
/// The data store's tables.
XTableArray* GetTableArray();
/// The data store's drive client.
CloudDriveClient* GetDriveClient();
/// Whether the synced tables may ask the drive: its client holds a token and is not offline.
BOOL IsDriveOnline();
/// Whether the store's client's live channel is subscribed and not paused, so that every change
/// of another workstation reaches the tables as it happens.
BOOL IsLiveChannelUp();
/// The process's client id, "<computer name>.<n>" with n the tick count modulo 10000 at the first
/// call; the same text for the rest of the process.
CString MakeClientId();
