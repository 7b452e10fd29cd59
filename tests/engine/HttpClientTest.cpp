/*
 * Exercises an asynchronous HTTP client against a real server on the loopback interface. A test
 * sends a request and drops its own reference. A worker then does the transfer and posts the
 * completion to the render thread's task queue, where it runs only when the test calls runPending.
 * A Listener copies what the completion saw into a Heard owned by the test. The client is one
 * instance for the whole process, so limits changed by one test have to be put back. The exit test
 * runs this binary again as a child process.
 */
#include "engine/services/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "ServiceTestSupport.h"
#include "engine/base/TaskQueue.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::Ref;
using engine::TaskQueue;

namespace {

// A web server on 127.0.0.1 with a few canned pages. "/slow" answers only
// when the test lets it go (or after 10 s).
class LoopbackServer {
public:
    // Routes are registered before the port is bound and the thread starts, so no request can meet
    // a half-filled table. The handlers that capture this rely on the destructor joining the
    // thread before the members go away.
    LoopbackServer() {
        m_server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("cheese", "text/plain");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The arrival is counted under the lock and announced before the wait. wait_for gives
            // the mutex up while it sleeps, so waitForSlowRequest and releaseSlow can take it
            // meanwhile.
            ++m_slowArrived;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_released; });
            res.set_content("late", "text/plain");
        });
        m_server.Get("/redirect-ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        m_server.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // A reply without end (bounded so a broken test still stops).
        m_server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            // httplib calls the provider again and again with the number of bytes sent so far.
            // Returning false ends the reply, either past 256 MiB (256u << 20) or when the client
            // has closed the connection and the write fails.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'x');
                if (offset > (256u << 20) || !sink.write(chunk.data(), chunk.size())) return false;
                return true;
            });
        });
        // Headers and a first byte, then silence until the test ends.
        m_server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
                // The first call has offset 0 and sends one byte, so the next call has offset 1
                // and falls through to the wait. The connection stays open but silent, which is a
                // different failure from a server that never answers.
                if (offset == 0) return sink.write("x", 1);
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_released; });
                return false;
            });
        });
        m_server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Level") + ":" + req.body, "text/plain");
        });
        // The system picks a free port. Binding here rather than on the thread means m_port is set
        // before a test can ask for a URL.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~LoopbackServer() {
        // Handlers blocked in "/slow" or "/stall" are woken first, otherwise the join could take
        // up to their 10 s limit. The join itself is required, because destroying a running
        // std::thread ends the process.
        releaseSlow();
        m_server.stop();
        m_thread.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int port() const { return m_port; }
    void releaseSlow() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag is not set back, so after this call later requests for "/slow" on the same
        // server are answered at once.
        m_released = true;
        m_changed.notify_all();
    }
    /// Waits until a request for "/slow" has arrived.
    bool waitForSlowRequest() {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate checks the count, so a request that arrived before this call is not
        // missed. After 20 s without one the result is false.
        return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_slowArrived > 0; });
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_slowArrived = 0;
    bool m_released = false;
};

// A port on which nobody listens.
int closedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address asks for port 0, which makes the system choose a free one; getsockname
    // then tells which. The socket never listens, so a connect to that port after the close is
    // refused.
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

// What a completion saw; outlives the listener that filled it.
struct Heard {
    // A count rather than a flag, so a completion that runs twice is noticed.
    int calls = 0;
    bool succeed = false;
    // Starts at -1 to keep "no completion yet" apart from 0, the code expected when a transfer
    // fails without a status.
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    // Kept for comparing addresses only; no reference is taken.
    Ref* client = nullptr;
    std::thread::id thread;
    int order = 0;
};

// The target of a completion. It starts with one reference that belongs to the test, and the
// request adds its own. The optional alive counter goes up in the constructor and down in the
// destructor, so a test can see when the last reference went.
class Listener : public Ref {
public:
    explicit Listener(Heard* heard, int* alive = nullptr) : m_heard(heard), m_alive(alive) {
        if (m_alive) ++*m_alive;
    }
    ~Listener() override {
        if (m_alive) --*m_alive;
    }
    void onDone(Ref* client, Ref* response) {
        // Shared by all listeners in the process, so only the difference between two order values
        // means something, not the value itself. A plain int is enough because completions run on
        // the thread that calls runPending.
        static int completions = 0;
        auto* r = static_cast<HttpResponse*>(response);
        ++m_heard->calls;
        m_heard->succeed = r->isSucceed();
        m_heard->code = r->getResponseCode();
        // The texts are copied into strings of the Heard, so they stay readable after the response
        // is gone.
        m_heard->body = r->getResponseDataString();
        m_heard->error = r->getErrorBuffer();
        m_heard->tag = r->getHttpRequest()->getTag();
        m_heard->client = client;
        m_heard->thread = std::this_thread::get_id();
        m_heard->order = ++completions;
    }

private:
    Heard* m_heard;
    int* m_alive;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Runs while the server still exists. It puts the shared client's timeouts back and empties
    // the queue, so a completion left over from this test cannot run inside the next one.
    void TearDown() override {
        HttpClient::instance().setConnectTimeout(10.0);
        HttpClient::instance().setTotalTimeout(30.0);
        TaskQueue::renderThread().runPending();
    }

    // Sends a GET of url whose completion goes to listener.
    static void get(const std::string& url, Listener* listener, HttpRequest* request = nullptr) {
        // A caller may pass a request it has prepared, for instance with a second callback. Either
        // way this function takes over the caller's reference and gives it up after the send.
        if (!request) request = new HttpRequest();
        request->setUrl(url);
        request->setTag("POST test1");
        request->setResponseCallback(listener, httpresponse_selector(Listener::onDone));
        HttpClient::instance().send(request);
        request->release();
    }

    // Runs frames until done() holds. The limit only stops a hung test.
    static bool runFramesUntil(const std::function<bool()>& done) {
        // Well above the timeouts the tests set, so reaching it means that the completion is not
        // coming. The false result then fails the caller's ASSERT_TRUE.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            // Completions run inside this call, on the test's own thread. The condition is checked
            // only between calls, so a task has ended completely before the caller goes on.
            TaskQueue::renderThread().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Each test gets a fresh server, with its own port and an unreleased "/slow".
    LoopbackServer m_server;
    enginetest::LogCapture m_logs;
};

}  // namespace

TEST_F(HttpClientTest, HelloHttp) {
    Heard heard;
    Listener* listener = new Listener(&heard);

    // Send; the request retains the listener and the client the request.
    get(m_server.url("/ok"), listener);

    // The answer arrives at the start of a later frame.
    ASSERT_TRUE(runFramesUntil([&] { return heard.calls == 1; }));
    EXPECT_TRUE(heard.succeed);
    EXPECT_EQ(heard.code, 200);
    EXPECT_EQ(heard.body, "cheese");
    EXPECT_EQ(heard.error, "");
    EXPECT_EQ(heard.tag, "POST test1");
    EXPECT_EQ(heard.client, &HttpClient::instance());
    listener->release();
}

TEST_F(HttpClientTest, OutcomesArriveInSendingOrder) {
    struct Case {
        std::string url;
        bool succeed;
        // 0 stands for "no usable answer". The redirect to a file URL expects 0 too, not the
        // status of the redirect, while a 404 is a failure that keeps its code.
        long code;
        // Looked up with find, so a fragment is enough: "onnect" matches both "Connect" and
        // "connect".
        const char* bodyOrError;  // the body on success, part of the error text otherwise
    };
    const int refused = closedPort();
    const Case kCases[] = {
        {m_server.url("/ok"), true, 200, "cheese"},
        {m_server.url("/missing"), false, 404, "HTTP status 404"},
        {"http://127.0.0.1:" + std::to_string(refused) + "/ok", false, 0, "onnect"},
        {m_server.url("/redirect-ok"), true, 200, "cheese"},
        {m_server.url("/redirect-file"), false, 0, "file"},
        {"ftp://127.0.0.1:" + std::to_string(m_server.port()) + "/x", false, 0, "ftp"},
        {"not a url", false, 0, ""},
    };
    constexpr size_t kCount = sizeof kCases / sizeof kCases[0];
    Heard heard[kCount];
    Listener* listeners[kCount];
    // All seven requests are sent before any frame runs, so the order check covers requests that
    // were waiting together.
    for (size_t i = 0; i < kCount; ++i) {
        listeners[i] = new Listener(&heard[i]);
        get(kCases[i].url, listeners[i]);
    }

    // Waiting for the last one is enough: if order is kept, the earlier six have completed by
    // then, and the loop below checks that they did.
    ASSERT_TRUE(runFramesUntil([&] { return heard[kCount - 1].calls == 1; }));
    for (size_t i = 0; i < kCount; ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.url);
        EXPECT_EQ(heard[i].calls, 1);
        EXPECT_EQ(heard[i].succeed, c.succeed);
        EXPECT_EQ(heard[i].code, c.code);
        const std::string& text = c.succeed ? heard[i].body : heard[i].error;
        EXPECT_NE(text.find(c.bodyOrError), std::string::npos) << text;
        if (!c.succeed) EXPECT_FALSE(heard[i].error.empty());
        // The counter goes on from earlier tests, so neighbours are compared. A gap or a swap
        // shows as a difference other than 1.
        if (i > 0) EXPECT_EQ(heard[i].order, heard[i - 1].order + 1);
        listeners[i]->release();
    }
    // Two of the seven cases succeed, which leaves five lines.
    EXPECT_EQ(m_logs.count("HTTP: "), 5);  // one line per failure
}

TEST_F(HttpClientTest, FailedStatusKeepsTheBody) {
    auto* request = new HttpRequest();
    std::string body;
    request->setUrl(m_server.url("/missing"));
    // This form takes a function instead of a target and selector. It writes to a local by
    // reference, so the test has to stay in scope until the completion has run.
    request->setResponseCallback([&](HttpResponse* r) { body = r->getResponseDataString(); });
    HttpClient::instance().send(request);
    request->release();
    // The wait ends on a body, not on a call count, so a lost body shows up as a failure here
    // after the 30 s limit.
    ASSERT_TRUE(runFramesUntil([&] { return !body.empty(); }));
    EXPECT_EQ(body, "no such page");
}

TEST_F(HttpClientTest, PostSendsItsBodyAndHeaders) {
    auto* request = new HttpRequest();
    std::string echoed;
    request->setUrl(m_server.url("/echo"));
    request->setRequestType(HttpRequest::Type::Post);
    // The length is given separately and counts bytes without the terminator: "score=215" has 9.
    request->setRequestData("score=215", 9);
    // A header is one whole "Name: value" line. The echo page answers with the value, a colon and
    // the body, hence "3:score=215".
    request->setHeaders({"X-Level: 3"});
    request->setResponseCallback([&](HttpResponse* r) { echoed = r->getResponseDataString(); });
    HttpClient::instance().send(request);
    request->release();
    ASSERT_TRUE(runFramesUntil([&] { return !echoed.empty(); }));
    EXPECT_EQ(echoed, "3:score=215");
}

TEST_F(HttpClientTest, SlowServerRunsIntoTheTotalTimeout) {
    // Far shorter than the 10 s the page may hold its answer, so the client has to end the wait.
    // TearDown restores the usual value.
    HttpClient::instance().setTotalTimeout(0.3);
    Heard heard;
    Listener* listener = new Listener(&heard);
    get(m_server.url("/slow"), listener);

    ASSERT_TRUE(runFramesUntil([&] { return heard.calls == 1; }));
    EXPECT_FALSE(heard.succeed);
    EXPECT_EQ(heard.code, 0);
    EXPECT_NE(heard.error.find("timed out"), std::string::npos) << heard.error;
    listener->release();
}

TEST_F(HttpClientTest, CompletionRunsOnlyWhenTheRenderThreadRunsItsTasks) {
    Heard heard;
    Listener* listener = new Listener(&heard);
    get(m_server.url("/ok"), listener);

    // Wait for the worker to post, without running anything.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Only looks at the queue. Calling runFramesUntil here would run the completion and defeat the
    // check that follows.
    while (TaskQueue::renderThread().empty() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(TaskQueue::renderThread().empty());
    // The transfer is over and its task is queued, yet the listener has heard nothing.
    EXPECT_EQ(heard.calls, 0);

    TaskQueue::renderThread().runPending();
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.thread, std::this_thread::get_id());
    listener->release();
}

TEST_F(HttpClientTest, RequestKeepsItsTargetAliveUntilTheCompletionRan) {
    // Sets a flag in its destructor, which makes the end of the request visible to the test.
    struct CountedRequest : HttpRequest {
        explicit CountedRequest(bool* gone) : m_gone(gone) {}
        ~CountedRequest() override { *m_gone = true; }
        bool* m_gone;
    };
    Heard heard;
    int alive = 0;
    bool requestGone = false;
    std::vector<std::string> callbacks;
    auto* request = new CountedRequest(&requestGone);
    // get() adds a target callback to the same request, so this also checks that both kinds run
    // for one completion.
    request->setResponseCallback([&](HttpResponse*) { callbacks.push_back("function"); });
    auto* listener = new Listener(&heard, &alive);
    get(m_server.url("/ok"), listener, request);

    // The layer leaves its scene: only the request holds it now.
    listener->release();
    EXPECT_EQ(alive, 1);
    EXPECT_FALSE(requestGone);

    ASSERT_TRUE(runFramesUntil([&] { return heard.calls == 1; }));
    EXPECT_TRUE(heard.succeed);
    EXPECT_EQ(callbacks, std::vector<std::string>{"function"});
    // The reference to the request has been dropped after the completion, and the listener went
    // with it.
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(requestGone);
}

TEST_F(HttpClientTest, ShutdownDropsUnfinishedRequestsAndTheNextSendStartsAfresh) {
    Heard slow, queued, after;
    int alive = 0;
    // Two requests are sent in turn: the slow one occupies the worker while the second waits
    // behind it, so shutdown meets one in flight and one queued.
    for (auto [path, heard] : {std::pair{"/slow", &slow}, std::pair{"/ok", &queued}}) {
        auto* listener = new Listener(heard, &alive);
        get(m_server.url(path), listener);
        listener->release();  // only the request holds it now
    }
    // Without this wait the shutdown could come before the first request has left, and the
    // in-flight case would not be tested.
    ASSERT_TRUE(m_server.waitForSlowRequest());
    EXPECT_EQ(alive, 2);

    HttpClient::instance().shutdown();
    // A completion that had been posted in spite of the shutdown would run here and raise one of
    // the counts.
    TaskQueue::renderThread().runPending();
    EXPECT_EQ(slow.calls, 0);
    EXPECT_EQ(queued.calls, 0);
    EXPECT_EQ(alive, 0);

    Listener* listener = new Listener(&after);
    get(m_server.url("/ok"), listener);
    ASSERT_TRUE(runFramesUntil([&] { return after.calls == 1; }));
    EXPECT_TRUE(after.succeed);
    listener->release();
}

// --- Exit with a request out --------------------------------------------------
//
// The process that exits must be a fresh one (a forked copy of a process whose
// worker already runs would inherit a thread that is not there), so the test
// runs this binary again with only the child case below.

namespace {
constexpr const char* kExitUrlVariable = "WHISKERBY_HTTP_EXIT_URL";

// Out of line, so no pointer to the request stays on the caller's stack for
// the leak checker to find.
__attribute__((noinline)) void sendAndForget(const char* url) {
    auto* request = new HttpRequest();
    request->setUrl(url);
    // The child's exit status tells the parent what happened: 3 if this callback ran, 2 if exec
    // failed, 0 for a normal exit.
    request->setResponseCallback([](HttpResponse*) { _exit(3); });  // must never run
    HttpClient::instance().send(request);
    request->release();
}
}  // namespace

// Child side: sends a request, waits until the parent closes its stdin, then
// exits while the request is still out. Runs only when the parent starts it.
TEST(HttpClientExit, DISABLED_ChildSendsThenExits) {
    // The DISABLED_ prefix keeps this case out of normal runs. If somebody runs disabled tests by
    // hand, the variable is missing and the case is skipped.
    const char* url = getenv(kExitUrlVariable);
    if (!url) GTEST_SKIP();
    sendAndForget(url);
    char c;
    // read returns 0 once every write end of the pipe is closed, which is the parent's signal to
    // go on.
    while (read(STDIN_FILENO, &c, 1) > 0) {
    }
    // std::exit runs the destructors of static objects, which _exit would skip, so the teardown at
    // process exit is part of the test.
    std::exit(0);
}

TEST_F(HttpClientTest, ExitWithARequestInFlightJoinsTheWorkerCleanly) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        // The child must drop its own write end too. If it stayed open, the child's read would
        // never see the end of the pipe.
        close(fds[1]);
        setenv(kExitUrlVariable, m_server.url("/slow").c_str(), 1);
        execl("/proc/self/exe", "engine_tests", "--gtest_filter=HttpClientExit.DISABLED_ChildSendsThenExits",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without running exit handlers copied from
        // the parent.
        _exit(2);
    }
    close(fds[0]);
    // The result is only stored here. An ASSERT returns at once, which would leave the child
    // waiting and not reaped, so it comes after waitpid.
    const bool arrived = m_server.waitForSlowRequest();
    close(fds[1]);  // the child exits now, its request still waiting for an answer
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(arrived);
    // False when a signal ended the child, so a crash fails here before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);  // no crash, no leak report, no callback
}

TEST_F(HttpClientTest, AnEndlessReplyIsCutAtTheCapAndOnlyItsFirstBytesKept) {
    // The cap is 102400 bytes and the page sends chunks of 65536, so the cut falls inside the
    // second chunk, after 36864 of its bytes.
    HttpClient::instance().setMaxBodyBytes(100 * 1024);
    Heard heard;
    Listener* listener = new Listener(&heard);
    get(m_server.url("/endless"), listener);
    ASSERT_TRUE(runFramesUntil([&] { return heard.calls == 1; }));
    EXPECT_FALSE(heard.succeed);
    EXPECT_EQ(heard.code, 200) << "the status that arrived is kept";
    EXPECT_EQ(heard.body.size(), 100u * 1024) << "the first bytes only";
    EXPECT_NE(heard.error.find("larger than 102400 bytes"), std::string::npos) << heard.error;
    // TearDown restores only the timeouts, so this test has to put the cap back itself.
    HttpClient::instance().setMaxBodyBytes(HttpClient::kDefaultMaxBodyBytes);
    listener->release();
}

TEST_F(HttpClientTest, AServerThatStopsSendingFreesTheWorkerForTheNextHit) {
    // One second is well below both the 10 s the page stays silent and the 30 s total timeout, so
    // the stall limit is what ends the first request.
    HttpClient::instance().setStallSeconds(1);
    Heard stalled, next;
    Listener* first = new Listener(&stalled);
    Listener* second = new Listener(&next);
    get(m_server.url("/stall"), first);
    get(m_server.url("/ok"), second);
    // Completions keep the sending order, so once the second has run the first must have run as
    // well.
    ASSERT_TRUE(runFramesUntil([&] { return next.calls == 1; }));
    EXPECT_EQ(stalled.calls, 1);
    EXPECT_FALSE(stalled.succeed);
    EXPECT_TRUE(next.succeed) << "the hit after a stalled one still goes out";
    m_server.releaseSlow();
    HttpClient::instance().setStallSeconds(HttpClient::kDefaultStallSeconds);
    first->release();
    second->release();
}
