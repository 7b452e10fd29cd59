/*
 * Runs HTTP transfers one at a time on a worker thread and answers them on the render thread.
 * send() copies a request's fields and the current settings into a Job under m_mutex; workerLoop()
 * takes jobs from the front of the queue, perform() runs the libcurl transfer, and a posted
 * finish() builds the response and calls back. The worker only passes the HttpRequest pointer
 * along, so it never changes a reference count. Stopping sets m_stopping, which ends an idle wait
 * and aborts a running transfer, then hands back the requests that did not complete.
 */
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/base/TaskQueue.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr long kMaxRedirects = 5;
// Slower than this (for the stall time) counts as stalled.
constexpr long kLowSpeedBytesPerSecond = 1;
// Header lines of one reply.
constexpr std::size_t kMaxHeaderBytes = 16 * 1024;

// A body or header buffer that takes at most `cap` bytes; past that the
// transfer stops, so an endless reply can neither fill memory nor hold the
// worker.
struct CappedBuffer {
    std::vector<char>* bytes;
    std::size_t cap;
    bool overflowed = false;
};

// With a cap of 65536 and 65000 bytes held, a chunk of 1000 finds room for 536: those are kept,
// the flag is set and the transfer ends. A reply that fills the cap exactly is not an overflow.
size_t appendBytes(char* data, size_t size, size_t count, void* out) {
    auto* buffer = static_cast<CappedBuffer*>(out);
    const std::size_t n = size * count;
    // The min keeps this unsigned subtraction from wrapping if the buffer already holds more than
    // the cap.
    const std::size_t room = buffer->cap - std::min(buffer->cap, buffer->bytes->size());
    buffer->bytes->insert(buffer->bytes->end(), data, data + std::min(n, room));
    if (n > room) {
        buffer->overflowed = true;
        return 0;  // libcurl stops with a write error
    }
    return n;
}

// Rounds to the nearest millisecond: 2.5 gives 2500, 0.0016 gives 2. Zero and negative values give
// 0, which libcurl reads as no total limit, or as its own default for the connect timeout.
long toMilliseconds(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0; }

// Loopback never goes through a proxy; the user's own exceptions still hold.
std::string noProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        const char* value = std::getenv(name);
        // The first variable that is set and not empty wins; the two are not merged. Setting
        // CURLOPT_NOPROXY makes libcurl ignore the environment variable, so its value has to be
        // carried over here.
        if (value && *value) return list + "," + value;
    }
    return list;
}

// Redirect targets have their own protocol list, so both are set. The string options exist from
// libcurl 7.85.0 (0x075500) on; older headers only have the bit masks.
void restrictToHttp(CURL* curl) {
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
}

// Requests left over when the process exits: releasing them then would run
// game destructors during static destruction, so they stay parked (and
// reachable, which keeps the leak checker quiet).
void parkForever(const std::vector<HttpRequest*>& requests) {
    // Allocated with new and never deleted, because a plain static vector would itself be
    // destroyed at exit.
    static auto* parked = new std::vector<HttpRequest*>();
    parked->insert(parked->end(), requests.begin(), requests.end());
}

}  // namespace

// --- HttpRequest -------------------------------------------------------------

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

void HttpRequest::setResponseCallback(Ref* target, SelHttpResponse selector) {
    m_target = target;
    m_selector = selector;
}

void HttpRequest::setResponseCallback(std::function<void(HttpResponse*)> callback) {
    m_callback = std::move(callback);
}

// The target is moved out first, so one that the selector sets stays on the request for a later
// send. m_callback is taken only after the selector has run, so a callback set there still runs in
// this completion.
void HttpRequest::complete(HttpClient* client, HttpResponse* response) {
    RefPtr<Ref> target = std::move(m_target);  // released when this returns
    if (target && m_selector) (target.get()->*m_selector)(client, response);
    auto callback = std::move(m_callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    m_callback = nullptr;
    if (callback) callback(response);
}

// --- HttpClient --------------------------------------------------------------

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // The render queue must outlive the client's exit-time shutdown, so it is
    // constructed (and thus destroyed) first.
    TaskQueue::renderThread();
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

// The join inside stopWorker() has to come before the libcurl cleanup, as the worker may still be
// inside a transfer.
HttpClient::~HttpClient() {
    parkForever(stopWorker());
    curl_global_cleanup();
}

// Each Job carries its own copy of the settings, so a change affects later sends, not queued or
// running ones.
void HttpClient::setConnectTimeout(double seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connectTimeout = seconds;
}

double HttpClient::getConnectTimeout() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connectTimeout;
}

void HttpClient::setTotalTimeout(double seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_totalTimeout = seconds;
}

double HttpClient::getTotalTimeout() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_totalTimeout;
}

void HttpClient::setMaxBodyBytes(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_maxBodyBytes = bytes;
}

void HttpClient::setStallSeconds(long seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stallSeconds = seconds;
}

std::size_t HttpClient::getMaxBodyBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_maxBodyBytes;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        logAssert("HTTP: send of a null request");
        return;
    }
    // This reference lets the caller release its own right after send(). It is given up in
    // finish() or shutdown(), or kept for good by parkForever().
    request->retain();
    std::lock_guard<std::mutex> lock(m_mutex);
    Job job;
    job.request = request;
    job.url = request->getUrl();
    job.type = request->getRequestType();
    job.data = request->getRequestData();
    job.headers = request->getHeaders();
    job.connectTimeout = m_connectTimeout;
    job.totalTimeout = m_totalTimeout;
    job.maxBodyBytes = m_maxBodyBytes;
    job.stallSeconds = m_stallSeconds;
    m_queue.push_back(std::move(job));
    // A thread that was never started or has been joined is not joinable, so this covers both the
    // first send and the first one after shutdown(). The new worker waits for m_mutex until send()
    // returns.
    if (!m_worker.joinable()) startWorkerLocked();
    m_wake.notify_one();
}

void HttpClient::shutdown() {
    for (HttpRequest* request : stopWorker()) request->release();
}

void HttpClient::startWorkerLocked() {
    // Must precede the thread's start: a flag left over from an earlier stop would make the new
    // worker return at once.
    m_stopping = false;
    m_worker = std::thread([this] { workerLoop(); });
}

std::vector<HttpRequest*> HttpClient::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex so that the worker cannot test the flag, miss the change and then
        // sleep through the notification.
        m_stopping = true;
        m_wake.notify_all();
    }
    // Joined without the lock, because the worker needs m_mutex to leave its wait and to fill
    // m_dropped.
    if (m_worker.joinable()) m_worker.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<HttpRequest*> left;
    left.swap(m_dropped);
    for (Job& job : m_queue) left.push_back(job.request);
    m_queue.clear();
    return left;
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Stopping goes before queued work; jobs still in the queue are left for stopWorker()
            // to collect.
            if (m_stopping) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        Result result = perform(job);
        // A stop during the transfer discards the result, even a complete one. The request then
        // goes to m_dropped instead of a posted finish(), so its reference has exactly one holder
        // to give it up.
        if (m_stopping) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_dropped.push_back(job.request);
            return;
        }
        HttpRequest* request = job.request;
        // The lambda is mutable so that finish() can move the body and header out of the captured
        // result.
        TaskQueue::renderThread().post([this, request, result = std::move(result)]() mutable {
            finish(request, result);
        });
    }
}

int HttpClient::onProgress(void* client, long long, long long, long long, long long) {
    return static_cast<HttpClient*>(client)->m_stopping ? 1 : 0;  // non-zero aborts
}

// Everything a transfer needs but its body buffers and error text.
void HttpClient::configure(void* handle, const Job& job, const std::string& noProxy) {
    CURL* curl = handle;
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, toMilliseconds(job.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, toMilliseconds(job.totalTimeout));
    // A server that stops sending frees the worker long before the total timeout.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, job.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    restrictToHttp(curl);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());
    // libcurl calls the progress function only with this set to 0; without it a stop would have to
    // wait for the transfer to end by itself.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Whiskerby");
    if (job.type == HttpRequest::Type::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes. libcurl does not copy POSTFIELDS
        // data, so the job must outlive the transfer.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.data.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.data.data());
    }
}

HttpClient::Result HttpClient::perform(const Job& job) {
    Result r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "cannot start a transfer";
        return r;
    }
    // Declared outside configure() because libcurl writes to it during the transfer. It starts
    // zeroed so that an empty text can be told from a message below.
    char errorText[CURL_ERROR_SIZE] = {};
    std::string noProxy = noProxyList();
    configure(curl, job, noProxy);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    CappedBuffer body{&r.body, job.maxBodyBytes};
    CappedBuffer header{&r.header, kMaxHeaderBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendBytes);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &header);
    curl_slist* headers = nullptr;
    // libcurl copies each line but not the list, which therefore is freed only after the transfer.
    for (const std::string& h : job.headers) headers = curl_slist_append(headers, h.c_str());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.code);
    r.succeed = rc == CURLE_OK && r.code >= 200 && r.code <= 299;
    // Tested before rc, since an overflow also shows up as a write error. A 200 reply past a 65536
    // byte cap thus keeps code 200 and gets this clearer text.
    if (body.overflowed || header.overflowed) {
        // The first bytes are kept for the log; the rest was never read.
        r.error = std::string(body.overflowed ? "reply body" : "reply header") + " larger than " +
                  std::to_string(body.overflowed ? body.cap : header.cap) + " bytes, not read further";
        r.succeed = false;
    } else if (rc != CURLE_OK) {
        r.error = errorText[0] ? errorText : curl_easy_strerror(rc);
        // A status may have arrived before the failure, as when a 200 reply times out halfway; it
        // is dropped so that code 0 marks a transfer error.
        r.code = 0;
    } else if (!r.succeed) {
        r.error = "HTTP status " + std::to_string(r.code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return r;
}

void HttpClient::finish(HttpRequest* request, Result& result) {
    if (!result.succeed)
        log("HTTP: '%s' failed (%s)", escapeForLog(request->getUrl()).c_str(), escapeForLog(result.error).c_str());
    auto* response = new HttpResponse(request);
    response->setSucceed(result.succeed);
    response->setResponseCode(result.code);
    response->setErrorBuffer(result.error);
    response->setResponseData(std::move(result.body));
    response->setResponseHeader(std::move(result.header));
    request->complete(this, response);
    // Drops the reference from new; a handler that keeps the response beyond its call must retain
    // it.
    response->release();
    request->release();
}

}  // namespace engine
