#include "platform/services/http_client.h"

#include <chrono>
#include <mutex>
#include <new>

#include <curl/curl.h>

#include "platform/win32/base/clock.h"

namespace platform::services {
namespace {

using Clock = std::chrono::steady_clock;

// The longest the transfer loop sleeps before it looks at the abort flag and the receive timeout.
constexpr int PollIntervalMs = 100;

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using SlistPtr = std::unique_ptr<curl_slist, SlistFree>;

/// What the callbacks of one transfer share with the loop that drives it.
struct Transfer {
    const HttpSink* sink = nullptr;
    std::string* body = nullptr;
    /// Set once the connection stands and the request is about to go out: from then on the
    /// receive timeout counts from the last bytes that moved.
    bool connected = false;
    bool headers_done = false;
    bool sink_refused = false;
    bool out_of_memory = false;
    curl_off_t uploaded = 0;
    Clock::time_point last_activity;
};

size_t take_body(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    transfer->last_activity = Clock::now();
    if (*transfer->sink) {
        if ((*transfer->sink)(std::string_view(data, bytes)))
            return bytes;
        transfer->sink_refused = true;
        return 0;
    }
    try {
        transfer->body->append(data, bytes);
    } catch (const std::bad_alloc&) {
        transfer->out_of_memory = true;
        return 0;
    }
    return bytes;
}

size_t take_header(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    transfer->last_activity = Clock::now();
    if (line == "\r\n" || line == "\n")
        transfer->headers_done = true;
    return line.size();
}

int before_request(void* user, char*, char*, int, int)
{
    auto* transfer = static_cast<Transfer*>(user);
    transfer->connected = true;
    transfer->last_activity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

int note_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* transfer = static_cast<Transfer*>(user);
    if (uploaded != transfer->uploaded) {
        transfer->uploaded = uploaded;
        transfer->last_activity = Clock::now();
    }
    return 0;
}

bool has_header(const std::vector<std::string>& headers, std::string_view name)
{
    for (const std::string& line : headers) {
        if (line.size() <= name.size() || line[name.size()] != ':')
            continue;
        if (curl_strnequal(line.c_str(), std::string(name).c_str(), name.size()))
            return true;
    }
    return false;
}

HttpFailure failure_of(CURLcode code, const Transfer& transfer)
{
    switch (code) {
    case CURLE_OK:
        return HttpFailure::None;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpFailure::Resolve;
    case CURLE_COULDNT_CONNECT:
        return HttpFailure::Connect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return HttpFailure::Tls;
    case CURLE_SEND_ERROR:
        return HttpFailure::Send;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::Timeout;
    case CURLE_OUT_OF_MEMORY:
        return HttpFailure::Memory;
    case CURLE_WRITE_ERROR:
        if (transfer.out_of_memory)
            return HttpFailure::Memory;
        return transfer.sink_refused ? HttpFailure::Aborted : HttpFailure::Read;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpFailure::Aborted;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        // A reset or a short body. A reset can overtake the head on the wire, so a reset counts as
        // breaking off the reply whether or not its head was read.
        return HttpFailure::Read;
    default:
        // A reply without a readable status line and headers (HTTP/0.9, nothing, garbage) fails
        // receiving; whatever breaks afterwards fails reading the body.
        return transfer.headers_done ? HttpFailure::Read : HttpFailure::Receive;
    }
}

} // namespace

void http_global_init()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The easy handle carries the options of one request at a time; the multi handle drives it in
// short polls and keeps the connection between requests.
struct HttpClient::Handles {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;

    void open_multi()
    {
        multi = curl_multi_init();
        // One kept connection: a request to another scheme, host or port replaces it.
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 1L);
    }
};

HttpClient::HttpClient() : m_handles(std::make_unique<Handles>())
{
    http_global_init();
    m_handles->easy = curl_easy_init();
    m_handles->open_multi();
}

HttpClient::~HttpClient()
{
    curl_multi_cleanup(m_handles->multi);
    curl_easy_cleanup(m_handles->easy);
}

void HttpClient::close_connection()
{
    curl_multi_cleanup(m_handles->multi);
    m_handles->open_multi();
}

HttpResponse HttpClient::perform(const HttpRequest& request, const HttpSink& sink,
                                 const std::atomic<bool>* abort)
{
    HttpResponse response;
    const DWORD start = GetTickCount();
    CURL* easy = m_handles->easy;
    CURLM* multi = m_handles->multi;
    if (easy == nullptr || multi == nullptr) {
        response.failure = HttpFailure::Memory;
        response.curl_code = CURLE_OUT_OF_MEMORY;
        return response;
    }

    Transfer transfer;
    transfer.sink = &sink;
    transfer.body = &response.body;
    transfer.last_activity = Clock::now();
    char error_text[CURL_ERROR_SIZE] = {};

    SlistPtr headers;
    auto add_header = [&headers](const std::string& line) {
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    };
    for (const std::string& line : request.headers)
        add_header(line);
    // An empty value removes what libcurl would add by itself.
    if (!has_header(request.headers, "Accept"))
        add_header("Accept:");
    if (!has_header(request.headers, "Expect"))
        add_header("Expect:");
    if (!has_header(request.headers, "Content-Type"))
        add_header("Content-Type:");

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
    if (!request.user_agent.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, request.user_agent.c_str());
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.ca_file.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, request.ca_file.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout_ms));

    if (!request.body.empty() || request.verb == "POST" || request.verb == "PUT") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    } else if (request.verb == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.c_str());

    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, take_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, take_header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, before_request);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, note_progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    CURLcode code = CURLE_OK;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        code = CURLE_OUT_OF_MEMORY;
    } else {
        const auto receive_timeout = std::chrono::milliseconds(request.receive_timeout_ms);
        int running = 1;
        while (true) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                code = CURLE_OUT_OF_MEMORY;
                break;
            }
            if (running == 0) {
                int queued = 0;
                if (CURLMsg* message = curl_multi_info_read(multi, &queued); message != nullptr)
                    code = message->data.result;
                break;
            }
            if (abort != nullptr && abort->load(std::memory_order_acquire)) {
                code = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            if (transfer.connected && Clock::now() - transfer.last_activity > receive_timeout) {
                code = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            curl_multi_poll(multi, nullptr, 0, PollIntervalMs, nullptr);
        }
        // Leaving the multi handle mid-transfer closes that connection: it is never kept half read.
        curl_multi_remove_handle(multi, easy);
    }

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    long new_connections = 0;
    curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &new_connections);
    response.status = static_cast<DWORD>(status);
    response.reused_connection = transfer.connected && new_connections == 0;
    response.failure = failure_of(code, transfer);
    if (response.failure != HttpFailure::None) {
        response.curl_code = code;
        response.error = error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
    }
    // Options of this request (pointing into this frame) do not carry over; the kept connection does.
    curl_easy_reset(easy);
    response.elapsed_ms = GetTickCount() - start;
    return response;
}

} // namespace platform::services
