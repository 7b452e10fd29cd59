// HTTP requests in the background, answered on the render thread.
//
//   auto* request = new HttpRequest();          // or HttpRequest::create()
//   request->setUrl("http://example.org/collect?v=1");
//   request->setTag("POST test1");
//   request->setResponseCallback(this, httpresponse_selector(MyLayer::onDone));
//   HttpClient::instance().send(request);       // the client retains it
//   request->release();
//
// The client performs requests one after another with libcurl on one worker
// thread, started on the first send. When a request ends (whatever the
// outcome) its completion is posted to TaskQueue::renderThread(); the
// director runs it at the start of the next frame, where the target's
// selector is called with (client, response), then the target and the
// request are released. The request keeps its target alive until then, so a
// layer that leaves its scene while its request is out still hears the end.
//
// Outcome: a response succeeds when the transfer completed and the status is
// 200 to 299. Any other status (a 404 say) fails with that code and the error
// text "HTTP status <code>"; a transfer error (refused, timed out, bad URL)
// fails with code 0 and libcurl's error text; a body past the cap fails with
// its status code and only its first bytes. Redirects are followed (at
// most 5), to http and https only; only http and https URLs are fetched.
//
// Thread safety: send() and the setters are for the render thread (engine
// objects are not thread-safe); the worker never touches a Ref.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Selectors.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { Get, Post };

    /// An empty GET request with one reference, which the caller releases.
    HttpRequest() = default;
    /// The same, handed to the autorelease pool.
    static HttpRequest* create();

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    /// Free text for the completion to recognise its request (default empty).
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }
    /// GET (default) or POST.
    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    /// The body of a POST.
    void setRequestData(const char* data, size_t size) { m_data.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return m_data; }
    /// Extra header lines such as "Content-Type: text/plain".
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }

    /// Calls (target->*selector)(client, response) on the render thread when
    /// the request ends. The request retains target until that call has
    /// returned (or until the request dies unsent).
    void setResponseCallback(Ref* target, SelHttpResponse selector);
    /// A callback without a target, called after the target's selector.
    void setResponseCallback(std::function<void(HttpResponse*)> callback);
    Ref* getTarget() const { return m_target.get(); }
    SelHttpResponse getSelector() const { return m_selector; }

private:
    friend class HttpClient;
    /// Calls the callbacks once, then lets go of the target.
    void complete(HttpClient* client, HttpResponse* response);

    std::string m_url;
    std::string m_tag;
    Type m_type = Type::Get;
    std::vector<char> m_data;
    std::vector<std::string> m_headers;
    RefPtr<Ref> m_target;
    SelHttpResponse m_selector = nullptr;
    std::function<void(HttpResponse*)> m_callback;
};

class HttpResponse : public Ref {
public:
    /// A response to request (retained for the response's lifetime).
    explicit HttpResponse(HttpRequest* request) : m_request(request) {}

    HttpRequest* getHttpRequest() const { return m_request.get(); }
    /// Transfer completed with a 2xx status.
    bool isSucceed() const { return m_succeed; }
    /// The HTTP status, 0 when no status arrived.
    long getResponseCode() const { return m_code; }
    /// Why it failed; empty on success.
    const std::string& getErrorBuffer() const { return m_error; }
    /// The body as received (kept for failed statuses too).
    const std::vector<char>& getResponseData() const { return m_body; }
    std::string getResponseDataString() const { return std::string(m_body.begin(), m_body.end()); }
    /// The raw header lines of the last response.
    const std::vector<char>& getResponseHeader() const { return m_header; }

    void setSucceed(bool succeed) { m_succeed = succeed; }
    void setResponseCode(long code) { m_code = code; }
    void setErrorBuffer(const std::string& error) { m_error = error; }
    void setResponseData(std::vector<char> body) { m_body = std::move(body); }
    void setResponseHeader(std::vector<char> header) { m_header = std::move(header); }

private:
    RefPtr<HttpRequest> m_request;
    bool m_succeed = false;
    long m_code = 0;
    std::string m_error;
    std::vector<char> m_body;
    std::vector<char> m_header;
};

class HttpClient : public Ref {
public:
    /// The one client. Its worker is joined when the process exits.
    static HttpClient& instance();
    ~HttpClient() override;

    /// Queues request (retained until its completion has run); null is a
    /// programmer error (assertion log). The timeouts in force now apply.
    void send(HttpRequest* request);

    /// Longest wait for the connection, in seconds (default 10).
    void setConnectTimeout(double seconds);
    double getConnectTimeout() const;
    /// Longest time for the whole transfer, in seconds (default 30). A
    /// stalled reply ends sooner (setStallSeconds).
    void setTotalTimeout(double seconds);
    double getTotalTimeout() const;
    /// Most bytes of a reply body that are read (default 64 KiB): the first
    /// ones are kept, the transfer stops there and the response fails with
    /// its status code and an error saying so.
    static constexpr std::size_t kDefaultMaxBodyBytes = 64 * 1024;
    /// A reply slower than 1 byte a second for this long counts as stalled
    /// and ends the transfer (default 5 s), freeing the worker.
    static constexpr long kDefaultStallSeconds = 5;
    void setStallSeconds(long seconds);
    void setMaxBodyBytes(std::size_t bytes);
    std::size_t getMaxBodyBytes() const;

    /// Aborts the transfer in flight and joins the worker. Requests that had
    /// not completed are released without a callback; completions already
    /// posted still run. Render thread only; send() afterwards starts a new
    /// worker.
    void shutdown();

private:
    // What the worker needs of a request, copied on the render thread.
    struct Job {
        HttpRequest* request = nullptr;  // retained; the worker never touches it
        std::string url;
        HttpRequest::Type type = HttpRequest::Type::Get;
        std::vector<char> data;
        std::vector<std::string> headers;
        double connectTimeout = 0;
        double totalTimeout = 0;
        std::size_t maxBodyBytes = 0;
        long stallSeconds = 0;
    };
    struct Result {
        bool succeed = false;
        long code = 0;
        std::string error;
        std::vector<char> body;
        std::vector<char> header;
    };

    HttpClient();
    void startWorkerLocked();
    std::vector<HttpRequest*> stopWorker();
    void workerLoop();
    Result perform(const Job& job);
    void configure(void* curl, const Job& job, const std::string& noProxy);
    void finish(HttpRequest* request, Result& result);
    static int onProgress(void* client, long long, long long, long long, long long);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    std::vector<HttpRequest*> m_dropped;  // stopped before completion
    std::thread m_worker;
    std::atomic<bool> m_stopping{false};
    double m_connectTimeout = 10.0;
    double m_totalTimeout = 30.0;
    std::size_t m_maxBodyBytes = kDefaultMaxBodyBytes;
    long m_stallSeconds = kDefaultStallSeconds;
};

}  // namespace engine
