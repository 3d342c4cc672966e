/*
 * Talks JSON over HTTPS to an online drive: login, health check, paged queries, row inserts,
 * updates and deletes, folder listings and file downloads. Every call goes through Request, which
 * sends only to https addresses and adds the token as an apikey header. Request logs each exchange
 * with the password and token masked, parses the reply into the caller's JSON value, and records
 * the status and error text. Failed sends go through ShowError, which may wait, log in again, ask
 * the user or take the client offline, and write calls refuse to send while offline. Account
 * fields, token, status and error text sit behind m_accountLock; the client id and the list of
 * files that answered 404 are process-wide.
 */
#include "framework/online/cloud_drive_client.h"

#include <algorithm>
#include <memory>

#include "framework/base/byte_array.h"
#include "framework/base/md5.h"
#include "framework/base/system_helpers.h"
#include "framework/base/ui_language.h"
#include "framework/online/cloud_drive_log.h"
#include "framework/online/cloud_drive_log_masking.h"
#include "framework/online/online_settings.h"
#include "framework/online/open_drive_web_page.h"
#include "framework/online/show_cloud_bar.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

namespace {

constexpr char HttpsScheme[] = "https://";
// Pause before retrying a request that got no status at all.
constexpr DWORD NoAnswerRetryDelayMs = 500;
// Seconds after which the generic error box for a status-0 failure closes itself; a value of 0
// keeps other boxes open.
constexpr int ErrorBoxAutoCloseSeconds = 10;
constexpr int RetryBoxStyle = MB_YESNOCANCEL | MB_ICONEXCLAMATION;

// Statuses that ShowError tells apart. Some are also set locally: 501 for a send that timed out or
// could not connect, 500 for an HTTP session that would not open, and 403 for a login reply
// without a token or with a non-https drive URL.
constexpr int StatusOk = 200;
constexpr int StatusRefused = 403;
constexpr int StatusNotFound = 404;
constexpr int StatusLoginExpired = 408;
constexpr int StatusStorageFull = 429;
constexpr int StatusNoSession = 500;
constexpr int StatusNoConnection = 501;

BOOL IsHttps(const CString& strUrl)
{
    return strUrl.Left(static_cast<int>(sizeof HttpsScheme) - 1) == HttpsScheme;
}

/// Writes v into the row's field of that name, or appends the field when the row has none.
void PutField(XJsonValue& row, const char* pszName, const XJsonValue& v)
{
    if (!row.Has(pszName)) {
        row.Set(pszName, v);
        return;
    }
    XJsonValue& field = row.Get(pszName);
    // The field's name is saved and put back around Assign, so the row still finds the field under
    // pszName.
    const CString strName = field.m_strName;
    field.Assign(v);
    field.m_strName = strName;
}

CMutex& ClientIdLock()
{
    // Function-local statics, built on first use and shared by all clients; the id is read and
    // written only under this mutex.
    static CMutex mutex;
    return mutex;
}

CString& ClientIdText()
{
    static CString strClientId;
    return strClientId;
}

} // namespace

CloudDriveClient::CloudDriveClient(PtrArray<VarData3>* pOwner) : m_pOwner(pOwner) {}

CloudDriveClient::~CloudDriveClient()
{
    // Stops the live channel before the client and the channel it owns are destroyed.
    if (m_pLiveSocket)
        m_pLiveSocket->Disconnect();
}

CString CloudDriveClient::ApiBaseUrl()
{
    CString strUrl = GetOnlineSetting(OnlineSetting::DriveApiUrl);
    if (!IsHttps(strUrl))
        return CString();
    while (!strUrl.IsEmpty() && strUrl[strUrl.GetLength() - 1] == '/')
        strUrl = strUrl.Left(strUrl.GetLength() - 1);
    return strUrl;
}

void CloudDriveClient::SetClientId(const CString& strClientId)
{
    CSingleLock lock(&ClientIdLock(), TRUE);
    ClientIdText() = strClientId;
}

CString CloudDriveClient::GetClientId()
{
    CSingleLock lock(&ClientIdLock(), TRUE);
    return ClientIdText();
}

void CloudDriveClient::SetLiveSocket(std::unique_ptr<CloudLiveChannel> pLiveSocket)
{
    // The previous channel is disconnected before it is released; the client owns the new one.
    if (m_pLiveSocket)
        m_pLiveSocket->Disconnect();
    m_pLiveSocket = std::move(pLiveSocket);
}

void CloudDriveClient::Log(const char* pszLine) const
{
    CloudDriveLog(pszLine);
}

CString CloudDriveClient::LogText(const CString& strUtf8) const
{
    CSingleLock lock(&m_accountLock, TRUE);
    // The password and token are read under the lock because Login, Reset, CopyFrom and
    // SetAccountAndLogin change them under it.
    return MaskedDriveLogText(strUtf8, m_strPassword, m_strToken);
}

CString CloudDriveClient::LogText(const CString& strUtf8, const XJsonValue& parsed, BOOL bParsed) const
{
    CSingleLock lock(&m_accountLock, TRUE);
    return MaskedDriveLogText(strUtf8, parsed, bParsed, m_strPassword, m_strToken);
}

int CloudDriveClient::Request(const char* pszUrl, const char* pszVerb, XJsonValue& json, BOOL bRetryOnce,
                              BOOL bShowErrors)
{
    // Only TLS carries the token and the account: any other address, and the relative one of a
    // client that has no drive address yet, is not sent at all.
    if (!IsHttps(pszUrl)) {
        // Status 0 with no error text tells the caller that nothing was sent; no session is
        // opened.
        CSingleLock lock(&m_accountLock, TRUE);
        m_nLastStatus = 0;
        m_strErrorText.Empty();
        lock.Unlock();
        Log(CString("-- not sent without https: ") + pszUrl);
        return 0;
    }
    // A session that cannot be opened gives 500 at once, with nothing logged and no error box.
    if (!m_http.Open(TRUE)) {
        CSingleLock lock(&m_accountLock, TRUE);
        m_nLastStatus = StatusNoSession;
        return StatusNoSession;
    }
    // An empty or missing value sends no body. Any other value is sent as its UTF-8 JSON, which is
    // logged only in masked form.
    const bool bNoBody = json.m_nType == XJsonValue::typeEmpty || json.m_nType == XJsonValue::typeMissing;
    const CString strBody = bNoBody ? CString() : json.ToJsonUtf8();
    CString strRequestLines;
    strRequestLines.Format(">> %s %s", pszVerb, pszUrl);
    if (!strBody.IsEmpty())
        strRequestLines += "\n   " + LogText(strBody);

    {
        CSingleLock lock(&m_accountLock, TRUE);
        m_nLastStatus = 0;
        m_strErrorText.Empty();
    }
    // The loop keeps its own status: a new login inside ShowError sets the client's to 200
    // while this request still has to be sent again.
    int nStatus = 0;
    int nAttempt = 0;
    BOOL bContinue = TRUE;
    // Without error boxes, a failed send is repeated once when bRetryOnce is set; with them,
    // ShowError's answer decides each further attempt. The loop also stops after any send that
    // SendJson accepted, whatever its status, so only unaccepted sends are repeated.
    while (nStatus != StatusOk && bContinue) {
        bContinue = nAttempt == 0 && bRetryOnce;
        Log(strRequestLines);
        // A login between two attempts brings a new token, so the header is made anew each time.
        CString strHeader;
        {
            CSingleLock lock(&m_accountLock, TRUE);
            if (!m_strToken.IsEmpty())
                strHeader = "apikey:" + m_strToken;
        }
        // The unsigned difference stays right across the tick counter's wrap-around.
        const DWORD dwStart = GetTickCount();
        const BOOL bAccepted = m_http.SendJson(pszUrl, strBody, pszVerb, strHeader);
        const DWORD dwElapsed = GetTickCount() - dwStart;
        const CString strReply = m_http.GetResponse();
        nStatus = static_cast<int>(m_http.status);
        // Parsed once, for the caller and the log.
        json.Clear();
        const BOOL bParsed = !strReply.IsEmpty() && json.ParseUtf8(strReply);
        // A failed parse leaves part of a tree behind.
        if (!bParsed)
            json.Clear();
        CString strLine;
        strLine.Format("<< %d (%lums) %s\n", nStatus, dwElapsed,
                       static_cast<const char*>(LogText(strReply, json, bParsed)));
        Log(strLine);
        // A send that got no status because of a timeout or a failed connection counts as 501,
        // which ShowError retries at once rather than after the pause.
        if (nStatus == 0 && (m_http.winError == ERROR_WINHTTP_TIMEOUT || m_http.winError == ERROR_WINHTTP_CANNOT_CONNECT))
            nStatus = StatusNoConnection;
        {
            CSingleLock lock(&m_accountLock, TRUE);
            m_nLastStatus = nStatus;
            if (nStatus != StatusOk)
                m_strErrorText = json.Has("error") ? json.Get("error").GetString() : CString();
        }
        if (nStatus != StatusOk) {
            strLine.Format("-- WindowsError: %lu\n", m_http.winError);
            Log(strLine);
            if (bShowErrors) {
                // ShowError may log in, which resets the shared status; it is set back to this
                // request's status for the caller.
                bContinue = ShowError(nAttempt);
                CSingleLock lock(&m_accountLock, TRUE);
                m_nLastStatus = nStatus;
            }
            ++nAttempt;
        }
        if (bAccepted)
            break;
    }
    return nStatus;
}

BOOL CloudDriveClient::ShowError(int nAttempt)
{
    // Read from the status Request just stored. On the first attempt these retry without asking:
    // no status waits 500 ms first, no connection retries at once, and an expired login retries
    // when a new login works.
    const int nStatus = m_nLastStatus;
    if (nStatus == 0 && nAttempt == 0) {
        Sleep(NoAnswerRetryDelayMs);
        return TRUE;
    }
    if (nStatus == StatusNoConnection && nAttempt == 0)
        return TRUE;
    if (nStatus == StatusLoginExpired && nAttempt == 0 && Login())
        return TRUE;
    // A missing item, or any failure while the client is silent, shows no box and ends the
    // retries.
    if (nStatus == StatusNotFound || m_bSilent)
        return FALSE;

    int nAnswer = IDCANCEL;
    // A full store offers the upgrade page, opened with the user and the MD5 of the password, and
    // never retries.
    if (nStatus == StatusStorageFull) {
        if (UniButtonBoxId(IDS_CLOUD_STORAGE_FULL, IDS_CLOUD_UPGRADE_BUTTONS, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK)
            OpenDriveWebPage(m_strUser, Md5Hex(m_strPassword), DRIVE_PAGE_UPGRADE);
        return FALSE;
    }
    if (nStatus == StatusLoginExpired || nStatus == StatusNoConnection) {
        nAnswer = UniButtonBoxId(IDS_CLOUD_NO_CONNECTION, IDS_CLOUD_RETRY_BUTTONS, RetryBoxStyle);
    } else {
        // For status 0 the system error code is logged too, and the box makes its third button the
        // default and closes itself after 10 seconds.
        if (nStatus == 0) {
            CString strLine;
            strLine.Format("-- WinErrorCode: %lu", GetLastError());
            Log(strLine);
        }
        CString strNumber;
        strNumber.Format("%d", nStatus);
        CString strText = ResourceString(IDS_CLOUD_ERROR);
        TranslateReplace(strText, "[NUMBER]", strNumber);
        // "[NUMBER]" in the resource text takes the status, and the server's error text follows
        // the message.
        strText += "<br><br>" + m_strErrorText;
        nAnswer = UniButtonBoxButtonsId(strText, IDS_CLOUD_RETRY_BUTTONS,
                                        nStatus == 0 ? RetryBoxStyle | MB_DEFBUTTON3 : RetryBoxStyle,
                                        nStatus == 0 ? ErrorBoxAutoCloseSeconds : 0);
    }
    // The second button takes the client offline; any answer but the first ends the retries.
    if (nAnswer == IDNO) {
        GoOffline();
        return FALSE;
    }
    if (nAnswer != IDYES)
        return FALSE;
    // Retrying after an expired login logs in first, and a failed login stops the retries.
    return nStatus == StatusLoginExpired ? Login() : TRUE;
}

BOOL CloudDriveClient::Login()
{
    // The live channel is dropped and the token, status and offline flag are reset before anything
    // can fail, so a failed login leaves the client logged out.
    if (m_pLiveSocket)
        m_pLiveSocket->Disconnect();
    CString strUser;
    CString strPassword;
    {
        CSingleLock lock(&m_accountLock, TRUE);
        m_nLastStatus = 0;
        m_strErrorText.Empty();
        m_strToken.Empty();
        m_bOffline = FALSE;
        strUser = m_strUser;
        strPassword = m_strPassword;
    }
    const CString strBase = ApiBaseUrl();
    // Without an https base address, a user or a password, nothing is sent and the status stays 0.
    if (strBase.IsEmpty() || strUser.IsEmpty() || strPassword.IsEmpty())
        return FALSE;
    XJsonValue json;
    json.SetString("user", strUser);
    json.SetString("password", strPassword);
    json.SetString("from", GetClientId());
    // Sent with one retry but no error boxes, so Login's own request never enters ShowError.
    if (Request(strBase + "/drive/login", "POST", json, TRUE, FALSE) != StatusOk)
        return FALSE;
    const XJsonValue& drive = json.Get("drive");
    CSingleLock lock(&m_accountLock, TRUE);
    // A 200 reply without a token counts as refused (403).
    if (!json.Has("token")) {
        m_nLastStatus = StatusRefused;
        return FALSE;
    }
    // The token goes with every request to the drive's address: never to one without TLS.
    const CString strDriveUrl = drive.Get("url").GetString();
    if (!IsHttps(strDriveUrl)) {
        m_nLastStatus = StatusRefused;
        lock.Unlock();
        Log("-- drive url refused");
        return FALSE;
    }
    m_bOffline = FALSE;
    m_strToken = json.Get("token").GetString();
    m_nDriveId = drive.Get("id").GetInt();
    m_strDriveUrl = strDriveUrl;
    // The channel and token are copied so that the live socket connects after the lock is
    // released.
    const int nChannel = m_nDriveId;
    const CString strToken = m_strToken;
    lock.Unlock();
    if (m_pLiveSocket)
        m_pLiveSocket->Connect(nChannel, strToken);
    return TRUE;
}

BOOL CloudDriveClient::SetAccountAndLogin(const char* pszUser, const char* pszPassword)
{
    Reset();
    {
        CSingleLock lock(&m_accountLock, TRUE);
        m_strUser = pszUser;
        m_strPassword = pszPassword;
    }
    // A new account starts a new drive log.
    DeleteFileSafe(CloudDriveLogPath());
    return Login();
}

void CloudDriveClient::Reset()
{
    {
        CSingleLock lock(&m_accountLock, TRUE);
        // Clears the session, status and flags but keeps the user and password, so Login can
        // follow.
        m_strToken.Empty();
        m_strDriveUrl.Empty();
        m_strErrorText.Empty();
        m_nDriveId = 0;
        m_nLastStatus = 0;
        m_bOffline = FALSE;
        m_bSilent = FALSE;
    }
    if (m_pLiveSocket)
        m_pLiveSocket->Disconnect();
}

void CloudDriveClient::CopyFrom(const CloudDriveClient& other)
{
    // Copying onto itself would change nothing.
    if (&other == this)
        return;
    // The source's lock is taken before this one's. The live socket and the owner stay as they
    // are.
    CSingleLock otherLock(&other.m_accountLock, TRUE);
    CSingleLock lock(&m_accountLock, TRUE);
    m_strUser = other.m_strUser;
    m_strPassword = other.m_strPassword;
    m_strToken = other.m_strToken;
    m_strDriveUrl = other.m_strDriveUrl;
    m_nDriveId = other.m_nDriveId;
    m_nLastStatus = other.m_nLastStatus;
    m_strErrorText = other.m_strErrorText;
    m_bOffline = other.m_bOffline;
    m_bSilent = other.m_bSilent;
}

void CloudDriveClient::GoOffline()
{
    {
        CSingleLock lock(&m_accountLock, TRUE);
        // While set, the write and file calls return FALSE without sending; Login and Reset clear
        // it.
        m_bOffline = TRUE;
    }
    if (m_pLiveSocket)
        m_pLiveSocket->Disconnect();
    ShowCloudBar();
}

BOOL CloudDriveClient::CheckHealth()
{
    // Without a drive address from a login there is nothing to ask. Paths are appended to
    // m_strDriveUrl with no separator, here and in every call below.
    if (m_strDriveUrl.IsEmpty())
        return FALSE;
    XJsonValue json;
    // Needs status 200 and a "success" of 1 in the reply.
    return Request(m_strDriveUrl + "health", "GET", json, TRUE, TRUE) == StatusOk && json.Get("success").GetInt() == 1;
}

CString CloudDriveClient::QueryUrl(const char* pszTable, const CString& strQueryPart, int nOffset, int nPageSize,
                                   const char* pszFields) const
{
    CString strParts = strQueryPart;
    auto append = [&strParts](const CString& strPart) {
        if (!strParts.IsEmpty())
            strParts += "&";
        strParts += strPart;
    };
    // Example: offset 200, page size 100 and fields "id,name" add "limit=200,100&fields=id%2cname"
    // after any q part. A page size of 0 or less sends no limit.
    if (nPageSize > 0) {
        CString strLimit;
        strLimit.Format("limit=%d,%d", nOffset, nPageSize);
        append(strLimit);
    }
    if (pszFields != nullptr && *pszFields != '\0')
        append("fields=" + UrlEncode(pszFields));
    CString strUrl = m_strDriveUrl + "items/" + pszTable;
    if (!strParts.IsEmpty())
        strUrl += "?" + strParts;
    return strUrl;
}

int CloudDriveClient::ReadQueryPage(const CString& strUrl, XJsonValue& result)
{
    XJsonValue reply;
    // Returns -1 on failure, otherwise the reply's "found" count. "rows" and "now" overwrite the
    // result's values, and the items are added after those already gathered.
    if (Request(strUrl, "GET", reply, TRUE, TRUE) != StatusOk)
        return -1;
    result.SetInt("rows", reply.Get("rows").GetInt());
    result.SetString("now", reply.Get("now").GetString());
    XJsonValue& items = result.Get("items");
    XJsonValue& page = reply.Get("items");
    // Rows are moved only when both sides have a child list; otherwise each row is appended as a
    // copy.
    if (items.m_nType == XJsonValue::typeArray && items.m_pChildren != nullptr && page.m_pChildren != nullptr) {
        // The reply goes with this call: its rows are moved over, not copied, since a first sync
        // reads a hundred thousand of them.
        for (std::unique_ptr<XJsonValue>& pRow : *page.m_pChildren)
            items.m_pChildren->Add(pRow.release());
        // The moved pointers were released, so clearing the list leaves the reply nothing of them
        // to free.
        page.m_pChildren->clear();
    } else {
        for (int i = 0; i < page.GetCount(); ++i)
            items.Append(page.GetAt(i));
    }
    return reply.Get("found").GetInt();
}

namespace {

/// "q=" and the URL-encoded UTF-8 JSON of the query's filter, or empty without one.
CString QueryPart(const XJsonValue& query)
{
    // Example: a filter {"a":1} becomes "q=%7b%22a%22:1%7d", since UrlEncode keeps the colon.
    return query.Has("q") ? "q=" + UrlEncode(query.Get("q").ToJsonUtf8()) : CString();
}

/// Empties the query value into the result's start: "now" zero, "rows" 0, no items.
void StartQueryResult(XJsonValue& query)
{
    query.Clear();
    // A failed first page leaves this start in the result.
    query.SetString("now", "0000-00-00 00:00:00");
    query.SetInt("rows", 0);
    query.Set("items", XJsonValue()).MakeContainer(XJsonValue::typeArray);
}

} // namespace

BOOL CloudDriveClient::QueryItems(const char* pszTable, XJsonValue& query, int nPageSize, const char* pszFields)
{
    // The filter is taken before StartQueryResult clears the query, which then becomes the result.
    const CString strQueryPart = QueryPart(query);
    StartQueryResult(query);
    for (;;) {
        // The items already gathered serve as the next offset.
        const int nGathered = query.Get("items").GetCount();
        const int nFound = ReadQueryPage(QueryUrl(pszTable, strQueryPart, nGathered, nPageSize, pszFields), query);
        if (nFound < 0)
            return FALSE;
        const int nNow = query.Get("items").GetCount();
        // A page without items ends the query, so that a table that shrinks meanwhile cannot keep
        // it asking.
        if (nNow >= nFound || nNow == nGathered || nPageSize <= 0)
            return TRUE;
    }
}

int CloudDriveClient::QueryItemsPage(const char* pszTable, XJsonValue& query, int nOffset, int nPageSize)
{
    const CString strQueryPart = QueryPart(query);
    StartQueryResult(query);
    // One page from nOffset, with no field list; returns the found count or -1, as ReadQueryPage
    // does.
    return ReadQueryPage(QueryUrl(pszTable, strQueryPart, nOffset, nPageSize, nullptr), query);
}

BOOL CloudDriveClient::GetItem(const char* pszTable, unsigned long nId, XJsonValue& row)
{
    CString strUrl;
    // The row is replaced by the reply and counts only when it carries the id that was asked for.
    strUrl.Format("%sitems/%s/%lu", static_cast<const char*>(m_strDriveUrl), pszTable, nId);
    row.Clear();
    return Request(strUrl, "GET", row, TRUE, TRUE) == StatusOk &&
           static_cast<unsigned long>(row.Get("id").GetInt()) == nId && row.Has("id");
}

BOOL CloudDriveClient::PostTables(XJsonValue& tables)
{
    if (m_bOffline)
        return FALSE;
    return Request(m_strDriveUrl + "tables", "POST", tables, TRUE, TRUE) == StatusOk;
}

BOOL CloudDriveClient::SendRows(const char* pszTable, const char* pszVerb, XJsonValue& rows)
{
    if (m_bOffline)
        return FALSE;
    // The rows are sent from a copy, because Request replaces its value with the server's reply.
    XJsonValue reply(rows);
    if (Request(m_strDriveUrl + "items/" + pszTable, pszVerb, reply, TRUE, TRUE) != StatusOk)
        return FALSE;
    // Answers are matched to rows by position. An answer without "id" is skipped; any other writes
    // its id and stamp into the row, replacing or adding those fields.
    const int nCount = std::min(rows.GetCount(), reply.GetCount());
    for (int i = 0; i < nCount; ++i) {
        const XJsonValue& answer = reply.GetAt(i);
        if (!answer.Has("id"))
            continue;
        XJsonValue& row = rows.GetAt(i);
        PutField(row, "id", XJsonValue(answer.Get("id").GetInt()));
        PutField(row, "stamp", XJsonValue(static_cast<const char*>(answer.Get("stamp").GetString())));
    }
    return TRUE;
}

BOOL CloudDriveClient::InsertItems(const char* pszTable, XJsonValue& rows)
{
    return SendRows(pszTable, "POST", rows);
}

BOOL CloudDriveClient::UpdateItems(const char* pszTable, XJsonValue& rows)
{
    return SendRows(pszTable, "PUT", rows);
}

BOOL CloudDriveClient::DeleteItems(const char* pszTable, XJsonValue& ids)
{
    // An empty id list succeeds without a request, even while offline.
    if (ids.GetCount() == 0)
        return TRUE;
    if (m_bOffline)
        return FALSE;
    // Request replaces ids with the reply, which must hold at least one entry.
    return Request(m_strDriveUrl + "items/" + pszTable, "DELETE", ids, TRUE, TRUE) == StatusOk && ids.GetCount() > 0;
}

BOOL CloudDriveClient::DeleteAllItems(const char* pszTable)
{
    if (m_bOffline)
        return FALSE;
    XJsonValue json;
    return Request(m_strDriveUrl + "items/" + pszTable, "DELETE", json, TRUE, TRUE) == StatusOk;
}

BOOL CloudDriveClient::ListFolder(const char* pszFolder, CMyStringArray& names)
{
    // Emptied first, so a failure leaves no names.
    names.RemoveAll();
    if (m_bOffline)
        return FALSE;
    XJsonValue json;
    if (Request(m_strDriveUrl + "files/" + pszFolder, "GET", json, TRUE, TRUE) != StatusOk)
        return FALSE;
    for (int i = 0; i < json.GetCount(); ++i)
        names.Add(json.GetAt(i).Get("name").GetString());
    return TRUE;
}

BOOL CloudDriveClient::DownloadFile(const char* pszFolder, const char* pszName, const char* pszLocalPath)
{
    if (m_bOffline)
        return FALSE;
    // The name is URL-encoded but the folder is not; this path is also the key in the
    // missing-files list.
    const CString strPath = CString(pszFolder) + "/" + UrlEncode(pszName);
    // A file that answered 404 before is not asked for again in this process.
    if (DriveMissingFiles().Contains(strPath)) {
        Log("-- 404 " + strPath + "\n");
        return FALSE;
    }
    XJsonValue json;
    // No retry and no error box; a 404 is remembered below.
    const int nStatus = Request(m_strDriveUrl + "files/" + strPath, "GET", json, FALSE, FALSE);
    if (nStatus == StatusNotFound)
        DriveMissingFiles().Add(strPath);
    if (nStatus != StatusOk || !json.Has("data64"))
        return FALSE;
    ByteArray bytes;
    // The local file is overwritten with the decoded "data64" bytes; a file that cannot be opened
    // or written gives FALSE.
    bytes.FromBase64(json.Get("data64").GetString());
    CFile file;
    if (!file.Open(pszLocalPath, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    const BOOL bWritten = bytes.WriteToFile(file);
    file.Close();
    if (!bWritten)
        return FALSE;
    // The modified time follows the reply's stamp when there is one; a failure there does not fail
    // the download.
    if (json.Has("stamp")) {
        CTimeStamp stamp;
        stamp.ParseIso(json.Get("stamp").GetString());
        SetFileModifiedTime(pszLocalPath, stamp);
    }
    return TRUE;
}

CString UrlEncode(const char* pszText)
{
    CString strEncoded;
    // A null pointer gives an empty string.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszText); p != nullptr && *p != '\0'; ++p) {
        const unsigned char ch = *p;
        // Letters, digits and . / : _ are kept. Every other byte becomes % and two lowercase hex
        // digits, so a space is %20 and a comma %2c, and each UTF-8 byte is encoded on its own.
        const bool bKept = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                           ch == '.' || ch == '/' || ch == ':' || ch == '_';
        if (bKept) {
            strEncoded += static_cast<char>(ch);
        } else {
            CString strByte;
            strByte.Format("%%%02x", static_cast<unsigned int>(ch));
            strEncoded += strByte;
        }
    }
    return strEncoded;
}

BOOL DriveMissingFilesList::Add(const CString& strPath)
{
    BOOL bFound = FALSE;
    // FALSE when the list's lock is not had within LockTimeoutMs. A path already present gives
    // TRUE and is not added twice.
    if (!m_paths.Contains(strPath, bFound, LockTimeoutMs))
        return FALSE;
    return bFound || m_paths.Add(strPath, LockTimeoutMs);
}

BOOL DriveMissingFilesList::Contains(const CString& strPath)
{
    int nCount = 0;
    // An empty list or a lock timeout counts as not contained.
    if (!m_paths.GetCount(nCount, LockTimeoutMs) || nCount == 0)
        return FALSE;
    BOOL bFound = FALSE;
    return m_paths.Contains(strPath, bFound, LockTimeoutMs) && bFound;
}

DriveMissingFilesList& DriveMissingFiles()
{
    static DriveMissingFilesList list;
    return list;
}

BOOL SetFileModifiedTime(const char* pszPath, const CTimeStamp& stamp)
{
    // Year 0 marks a stamp that was never set.
    if (stamp.m_nYear == 0 || !stamp.IsValid())
        return FALSE;
    CFileStatus status;
    if (!CFile::GetStatus(pszPath, status))
        return FALSE;
    // CTime takes these fields as local time.
    status.m_mtime = CTime(stamp.m_nYear, stamp.m_nMonth, stamp.m_nDay, stamp.m_nHour, stamp.m_nMinute, stamp.m_nSecond);
    try {
        // SetStatus reports failure by throwing a CFileException, which is deleted here.
        CFile::SetStatus(pszPath, status);
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}
