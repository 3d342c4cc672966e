#pragma once

// The client of the cloud drive, the HTTPS REST service that keeps the online record store's
// synced tables and the drive's file area. It logs in with user and password, keeps the login
// token and the drive's own base address, and sends every request through Request, which logs
// it, retries it and asks the user what to do when the drive does not answer as it should.
//
// One client lives in the process-wide data store and serves the user-interface thread. The
// account dialog builds a short-lived client to test an account, and the cloud bar's worker a
// private silent copy (CopyFrom) to watch reachability; neither gets a live channel, so only the
// store's client subscribes to live changes. CopyFrom reads the other client's account and token
// under that client's account lock, which every writer of those fields holds too.
//
// Requests block their thread until the drive answered or the HTTP timeouts ("ConnectTimeoutMs",
// "ReceiveTimeoutMs") passed. Bodies go out as UTF-8 JSON, replies are read as UTF-8 JSON into
// Windows-1252 texts. The drive's address must be HTTPS: an address of another scheme counts as
// none, and a login whose drive address is not HTTPS is refused. The token travels only in the
// "apikey:" header, made from the current token at every attempt, and the client's log shows no
// password, token or downloaded data.

#include <memory>

#include "framework/base/mutex_array.h"
#include "framework/base/my_string_array.h"
#include "framework/base/time_stamp.h"
#include "framework/base/x_json_value.h"
#include "framework/online/my_http.h"
#include "platform/mfc/mfc.h"

template <class T>
class PtrArray;
class VarData3;

/// The live change channel as the drive client drives it: connected after every successful login
/// with the drive id as channel and the token, disconnected when the client logs out, goes
/// offline, resets or ends. Calls come on the client's thread.
class CloudLiveChannel {
public:
    virtual ~CloudLiveChannel() = default;
    /// Starts (or restarts) the connection and its subscription; returns at once.
    virtual void Connect(int nChannel, const CString& strToken) = 0;
    /// Ends the connection; returns when its worker has stopped.
    virtual void Disconnect() = 0;
    /// Whether changes arrive at the moment: connected, subscribed and not paused.
    virtual bool IsLive() const = 0;
};

/// What the client asks of the cloud bar when the user goes offline. The frame's cloud bar
/// implements it beside its CDialogBar base.
class CloudBarControl {
public:
    virtual ~CloudBarControl() = default;
    /// Starts the worker that watches whether the drive answers again.
    virtual void StartPolling() = 0;
    /// Shows the offline or reachable text and colours.
    virtual void UpdateText() = 0;
};

/// The cloud drive's REST client. No operation throws.
class CloudDriveClient {
public:
    /// A client of the data store pOwner (null for a temporary client).
    explicit CloudDriveClient(PtrArray<VarData3>* pOwner = nullptr);
    /// Disconnects the live channel first.
    ~CloudDriveClient();
    CloudDriveClient(const CloudDriveClient&) = delete;
    CloudDriveClient& operator=(const CloudDriveClient&) = delete;

    /// The drive service's base address ("DriveApiUrl" of the online settings) without a trailing
    /// "/"; empty when it is not an "https://" address, so that nothing is sent.
    static CString ApiBaseUrl();

    /// Sends one request and returns the last status. json is the body on entry (none when it is
    /// empty) and the parsed reply on return (empty when the reply was empty or not JSON). The
    /// request is repeated while the status is not 200 and a retry is asked for: once at once with
    /// bRetryOnce, and as ShowError answers with bShowErrors. Ends at 200, at any status below 400,
    /// or when no retry is asked for. A status 0 after a timeout or a refused connection becomes
    /// 501; when no HTTP session can be opened the result is 500 without a request. A URL that is
    /// not "https://..." (also the relative one before a login) gives 0 without a request or box.
    int Request(const char* pszUrl, const char* pszVerb, XJsonValue& json, BOOL bRetryOnce, BOOL bShowErrors);
    /// Tells the user about the last status and answers whether to try again. Status 0 waits
    /// 500 ms and retries before the first box, 501 retries at once, 408 logs in again first; 404
    /// shows nothing. The boxes offer "Wiederholen", "Offline starten" (GoOffline) and
    /// "Abbrechen"; 429 offers the upgrade page. A silent client shows no box (FALSE).
    BOOL ShowError(int nAttempt);

    /// Logs in with user and password: the live channel is disconnected, status, error text and
    /// token emptied and the offline flag cleared first. FALSE without a request when the base
    /// address, user or password is empty. On success the token, drive id and drive url are set
    /// and the live channel connects. A 200 without "token" leaves status 403; a drive address
    /// that is not HTTPS leaves 403 and logs "-- drive url refused".
    BOOL Login();
    /// Reset, takes the account, deletes the client log, then Login.
    BOOL SetAccountAndLogin(const char* pszUser, const char* pszPassword);
    /// Token, drive url and error text emptied; drive id and last status 0; offline and silent
    /// cleared; the live channel disconnected. User and password stay.
    void Reset();
    /// Copies user, password, token, drive url, drive id, last status, error text and both flags
    /// of other, read under other's account lock; not the owner, the live channel or the HTTP
    /// object.
    void CopyFrom(const CloudDriveClient& other);
    /// Sets the offline flag and disconnects the live channel, then shows the main frame's cloud
    /// bar and starts its polling (or lets the frame show it once it creates it).
    void GoOffline();
    /// GET drive url + "health"; TRUE when "success" is 1. FALSE without a request while no
    /// drive url is known.
    BOOL CheckHealth();

    /// The rows of a table, page by page: query may hold "q", a filter object; on return it is
    /// {"now", "rows", "items"} with the items of every page. A page size above 0 asks pages of
    /// that many rows, else one reply; fields (URL-encoded) limits the columns. Stops with TRUE
    /// when found rows are gathered or a page brings none, with FALSE (the items so far kept) at
    /// a status other than 200.
    BOOL QueryItems(const char* pszTable, XJsonValue& query, int nPageSize, const char* pszFields);
    /// One page from nOffset, the result as with QueryItems; "found", or -1 when the status was
    /// not 200.
    int QueryItemsPage(const char* pszTable, XJsonValue& query, int nOffset, int nPageSize);
    /// The row with that id into row; TRUE when the drive answered 200 with that "id".
    BOOL GetItem(const char* pszTable, unsigned long nId, XJsonValue& row);
    /// Posts the table descriptions; the reply comes back in the same value. FALSE at once when
    /// offline.
    BOOL PostTables(XJsonValue& tables);
    /// Inserts the rows (an array); on 200 each row whose answer has an "id" takes "id" and
    /// "stamp" from it. FALSE at once when offline.
    BOOL InsertItems(const char* pszTable, XJsonValue& rows);
    /// Updates the rows as InsertItems inserts them.
    BOOL UpdateItems(const char* pszTable, XJsonValue& rows);
    /// Deletes the rows of the ids (an array), which receives the ids deleted. TRUE at once for
    /// no ids, even offline; FALSE at once when offline; TRUE when 200 came with at least one id.
    BOOL DeleteItems(const char* pszTable, XJsonValue& ids);
    /// Deletes every row of the table. FALSE at once when offline.
    BOOL DeleteAllItems(const char* pszTable);

    /// The names of a folder of the file area, in the drive's order; emptied first. FALSE at once
    /// when offline.
    BOOL ListFolder(const char* pszFolder, CMyStringArray& names);
    /// Downloads a file of the file area to strLocalPath and gives it the drive's "stamp" as its
    /// modification time. No retry, no box. A path the drive answered 404 is remembered for the
    /// run (DriveMissingFiles) and not asked again. FALSE when offline, at any status but 200, or
    /// when the reply has no "data64".
    BOOL DownloadFile(const char* pszFolder, const char* pszName, const char* pszLocalPath);

    /// Appends the line to the client log. The line must already be masked (cloud_drive_log.h).
    void Log(const char* pszLine) const;

    /// The live channel, owned; only the data store's client has one. Disconnects the old one.
    void SetLiveSocket(std::unique_ptr<CloudLiveChannel> pLiveSocket);
    CloudLiveChannel* GetLiveSocket() const { return m_pLiveSocket.get(); }

    /// The client id sent as "from" with every login: the process's id, which its live channel
    /// uses to skip its own changes. Set once by the data store.
    static void SetClientId(const CString& strClientId);
    static CString GetClientId();

    /// Held by every writer of user, password, token, drive url, drive id, status, error text and
    /// the flags, and by CopyFrom while it reads them from another thread.
    mutable CMutex m_accountLock;

    /// The data store holding the client; null for the temporary ones.
    PtrArray<VarData3>* m_pOwner = nullptr;
    /// One request at a time.
    MyHttp m_http;
    /// Set by "Offline starten"; the writes, the file area and PostTables then fail at once.
    BOOL m_bOffline = FALSE;
    /// No boxes on request errors (the cloud bar's private copy).
    BOOL m_bSilent = FALSE;
    CString m_strUser;
    /// Sent only inside the HTTPS login body.
    CString m_strPassword;
    /// Token of the last successful login; empty: not logged in.
    CString m_strToken;
    /// Base address of the drive's resources from the login, ending in "/".
    CString m_strDriveUrl;
    /// The drive's id from the login, the live channel number.
    int m_nDriveId = 0;
    /// The status of the last request, or the substitutes 403, 500, 501.
    int m_nLastStatus = 0;
    /// "error" of the last reply that was not 200.
    CString m_strErrorText;

private:
    /// The body or reply as the log shows it.
    CString LogText(const CString& strUtf8) const;
    /// A reply as the log shows it, from its parse (MaskedDriveLogText).
    CString LogText(const CString& strUtf8, const XJsonValue& parsed, BOOL bParsed) const;
    BOOL SendRows(const char* pszTable, const char* pszVerb, XJsonValue& rows);
    CString QueryUrl(const char* pszTable, const CString& strQueryPart, int nOffset, int nPageSize,
                     const char* pszFields) const;
    int ReadQueryPage(const CString& strUrl, XJsonValue& result);

    std::unique_ptr<CloudLiveChannel> m_pLiveSocket;
};

/// Every byte that is an ASCII letter or digit or one of ". / : _" as it is, every other byte as
/// "%" and two lowercase hex digits.
CString UrlEncode(const char* pszText);

/// The paths of the file area that the drive answered 404, for the rest of the run.
class DriveMissingFilesList {
public:
    /// Adds the path unless it is there; FALSE when a lock was not had in LockTimeoutMs.
    BOOL Add(const CString& strPath);
    /// Whether the path is in the list; FALSE also when either of its two locks (the count, then
    /// the search) was not had in LockTimeoutMs.
    BOOL Contains(const CString& strPath);

    static constexpr DWORD LockTimeoutMs = 500;

private:
    MutexArrayT<CString> m_paths;
};
/// The process-wide list, never emptied.
DriveMissingFilesList& DriveMissingFiles();

/// Sets the file's modification time to the stamp, read as local time. FALSE when the file's
/// status cannot be read or written or the stamp is not a valid time.
BOOL SetFileModifiedTime(const char* pszPath, const CTimeStamp& stamp);
