// Screen views: the exact hit on the wire, the settings, failures, and a
// screen that goes before its reply comes.
#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "AnalyticsConfig.h"
#include "GoogleAnalytics.h"
#include "engine/base/TaskQueue.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A loopback server that records each request target (path and raw query) and
// answers with a set status and body; it can hold replies back until told.
class LoopbackServer {
public:
    // The port is bound before the thread starts, so url() is right as soon as the constructor
    // returns. One pattern catches every GET path and hands it to answer().
    LoopbackServer() {
        m_server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    // The order matters: held replies are let go first so that no handler sits waiting, then the
    // server stops, and the join keeps the members alive until the thread has ended.
    ~LoopbackServer() {
        releaseReplies();
        m_server.stop();
        m_thread.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Takes the same lock as answer(), because the handlers run on the server's threads while the
    // test changes the reply.
    void setReply(int status, std::string body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
    }
    void holdReplies() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holding = true;
    }
    // The flag is cleared under the lock before the wake-up, so a waiting handler that tests it
    // again finds it false.
    void releaseReplies() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holding = false;
        m_released.notify_all();
    }
    // Returns a copy made under the lock, so the caller can look at it while further requests come
    // in.
    std::vector<std::string> targets() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_targets;
    }

private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Noted before the wait, so a test can see that a request has arrived while its reply is
        // still held back.
        m_targets.push_back(req.target);
        // Bounded, so a failing test cannot hang the server's shutdown.
        m_released.wait_for(lock, std::chrono::seconds(10), [this] { return !m_holding; });
        // Read after the wait, with the lock held again, so a reply set during the hold is the one
        // that goes out.
        res.status = m_status;
        res.set_content(m_body, "text/plain");
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    // Mutable because targets() is const and still has to lock.
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_holding = false;
    int m_status = 200;
    std::string m_body = "ok";
    std::vector<std::string> m_targets;
};

// A loopback port that refuses connections: bound, never listening.
class RefusingPort {
public:
    // The zeroed address leaves the port at 0, which lets the system choose a free one, and
    // getsockname() then tells which. The socket stays open for the object's life so that the port
    // remains taken.
    RefusingPort() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        bind(m_fd, reinterpret_cast<sockaddr*>(&addr), len);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~RefusingPort() { close(m_fd); }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// An environment variable set (or unset) for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string before the change, since the pointer from getenv() may
    // not outlast setenv(). A null value means the variable is unset for the scope.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the callers here pass
    // constants.
    const char* m_name;
    // Empty when the variable did not exist, so the destructor can tell "remove it again" from
    // "put an empty text back".
    std::optional<std::string> m_old;
};

// A screen that reports when it is gone.
class Screen : public Layer {
public:
    ~Screen() override { *gone = true; }
    // Must point to a bool that outlives the layer before the layer is released, since the
    // destructor writes through it unchecked.
    bool* gone = nullptr;
};

// The real analytics layer with a note of its destruction, so a test can tell how long a pending
// request keeps it alive.
class TrackedAnalytics : public GoogleAnalytics {
public:
    ~TrackedAnalytics() override { *gone = true; }
    bool* gone = nullptr;
};

// Each test has a settings folder of its own, a captured log and a running scene. The HTTP
// worker's results come back during frames, so a test has to play frames until the expected log
// line is there.
class GoogleAnalyticsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "whiskerby-analytics-XXXXXX").string();
        // mkdtemp() writes the chosen name over the X's in place, so pattern holds the real folder
        // from here on.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        FileUtils::instance().setWritablePath(m_folder);
        clearAssertionLog();
        setLogSink([this](const std::string& line, bool) {
            // Locked because a line may be logged away from the test's thread while the test reads
            // the list.
            std::lock_guard<std::mutex> lock(m_logMutex);
            m_log.push_back(line);
        }, true);
        seedRandom(1);
        runScene(Scene::create());
    }
    void TearDown() override {
        // Removed first: the sink writes into this fixture's list, which is about to go.
        setLogSink(nullptr);
        // The client is shared by the whole process, so the short limit set in one test would
        // otherwise carry over to the next.
        HttpClient::instance().setTotalTimeout(30.0);
        FileUtils::instance().setWritablePath("");
        // With an error code, remove_all() reports trouble there and does not throw out of
        // TearDown().
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
        EngineFixture::TearDown();
    }

    // The temporary stream closes at the end of the statement, so the file is complete when the
    // call returns.
    void writeConfig(const std::string& text) { std::ofstream(m_folder + "/analytics.conf") << text; }
    void configure(const std::string& endpoint, const std::string& tid) {
        writeConfig("endpoint=" + endpoint + "\ntracking_id=" + tid + "\n");
    }

    // Compares whole lines, so "response code: 200" does not count the longer status line that
    // also contains 200.
    int count(const std::string& line) {
        std::lock_guard<std::mutex> lock(m_logMutex);
        return static_cast<int>(std::count(m_log.begin(), m_log.end(), line));
    }
    bool logged(const std::string& line) { return count(line) > 0; }
    void clearLog() {
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_log.clear();
    }
    std::vector<std::string> linesStartingWith(const std::string& prefix) {
        std::lock_guard<std::mutex> lock(m_logMutex);
        std::vector<std::string> out;
        for (const auto& l : m_log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

    // Plays frames (each runs what the HTTP worker posted) until done() holds;
    // bounded at about ten seconds.
    bool playUntil(const std::function<bool()>& done) {
        // 2000 rounds with a 5 ms sleep make up the ten seconds. The sleep gives the worker real
        // time, which frames alone would not.
        for (int i = 0; i < 2000 && !done(); ++i) {
            step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // One hit from a fresh analytics layer on the running scene; waits for its completion.
    bool hitAndWait(const char* screen) {
        // The status line is logged for good and failed replies alike, so one more of them than
        // before means that this hit is finished, whatever its result.
        const int before = static_cast<int>(linesStartingWith("response code: HTTP Status Code").size());
        auto* analytics = GoogleAnalytics::create();
        director().getRunningScene()->addChild(analytics);
        analytics->call_google_analytics(screen);
        return playUntil([&] {
            return static_cast<int>(linesStartingWith("response code: HTTP Status Code").size()) > before;
        });
    }

    // Built with the fixture, before SetUp(), so settings in the developer's own environment
    // cannot reach the tests. The old values return when the fixture is destroyed.
    ScopedEnv m_noEnvEndpoint{AnalyticsConfig::kEndpointEnv, nullptr};
    ScopedEnv m_noEnvTid{AnalyticsConfig::kTrackingIdEnv, nullptr};
    std::string m_folder;
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

// The full query in its fixed order. The number after z= is the scripted random value, 4242 here,
// which is why a test can compare the entire text.
const char* const kStandardQuery =
    "v=1&ul=en-us&t=appview&sr=480x320&an=Whiskerby&a=614379149&tid=UA-12345678-1&aid=com.kivora.Whiskerby"
    "&cid=WhiskerbyUA-12345678-1&_u=.sB&av=7.1.1&_v=ma1b3&cd=HomeScreen&qt=2500&z=4242";

TEST_F(GoogleAnalyticsTest, OneHitIsOneGetWithEveryKeyInOrderAndEncodedValues) {
    struct Case { const char* tid; const char* screen; uint32_t z; const char* query; };
    const Case kCases[] = {
        {"UA-12345678-1", "HomeScreen", 4242, kStandardQuery},
        // Values from settings are encoded too; unreserved characters stay.
        {"UA 1&2=3/\xC3\xA9~", "Lv1 Pop?#", 4294967295u,
         "v=1&ul=en-us&t=appview&sr=480x320&an=Whiskerby&a=614379149&tid=UA%201%262%3D3%2F%C3%A9~"
         "&aid=com.kivora.Whiskerby&cid=WhiskerbyUA%201%262%3D3%2F%C3%A9~&_u=.sB&av=7.1.1&_v=ma1b3"
         "&cd=Lv1%20Pop%3F%23&qt=2500&z=4294967295"},
    };
    LoopbackServer server;
    for (const Case& c : kCases) {
        configure(server.url("/collect"), c.tid);
        // Put in place before the hit, so the number drawn for z is known.
        scriptRandom({c.z});
        const size_t before = server.targets().size();
        ASSERT_TRUE(hitAndWait(c.screen)) << c.screen;
        // Exactly one more request, so a hit sent twice or tried again would fail here.
        ASSERT_EQ(server.targets().size(), before + 1) << c.screen;
        EXPECT_EQ(server.targets().back(), std::string("/collect?") + c.query);
    }
    // The reply is logged and nothing more.
    EXPECT_EQ(count("POST test1 completed"), 2);
    EXPECT_EQ(count("response code: 200"), 2);
    EXPECT_EQ(count("response code: HTTP Status Code: 200, tag = POST test1"), 2);
    EXPECT_EQ(count("Success. Thank You"), 2);
    EXPECT_EQ(count("Http Test, dump data: ok"), 2);
    EXPECT_TRUE(assertionLog().empty());
}

// Encoding works byte by byte: the two bytes C3 A9 of one letter become two escapes, and a space
// becomes %20, not a plus sign.
TEST_F(GoogleAnalyticsTest, EncodingKeepsOnlyUnreservedCharacters) {
    const std::pair<const char*, const char*> kCases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b+c", "a%20b%2Bc"},
        {"&=?#/%", "%26%3D%3F%23%2F%25"},
        {"\xC3\xA9\n", "%C3%A9%0A"},
        {"", ""},
    };
    for (const auto& [in, out] : kCases) EXPECT_EQ(GoogleAnalytics::encode(in), out) << in;
}

TEST_F(GoogleAnalyticsTest, NoTrackingIdSendsNothingAndSaysSoInOneLine) {
    LoopbackServer server;
    configure(server.url("/collect"), "");
    scriptRandom({7});
    auto* analytics = GoogleAnalytics::create();
    director().getRunningScene()->addChild(analytics);
    analytics->call_google_analytics("HomeScreen");
    EXPECT_EQ(count("ANALYTICS: no tracking id set, screen view 'HomeScreen' not sent"), 1);
    // Nothing was drawn from the game's random source either.
    EXPECT_EQ(engine::arc4random(), 7u);

    // Requests go out in order: had the first been sent, it would arrive first.
    configure(server.url("/collect"), "UA-12345678-1");
    ASSERT_TRUE(hitAndWait("LevelScreen"));
    // One request in all, and it is for LevelScreen, so the skipped view was not sent late either.
    ASSERT_EQ(server.targets().size(), 1u);
    EXPECT_NE(server.targets()[0].find("&cd=LevelScreen&"), std::string::npos);
}

TEST_F(GoogleAnalyticsTest, FailedHitsOnlyLogAndTheGameGoesOn) {
    LoopbackServer server;
    RefusingPort refusing;
    // status matters just where the server answers: the refused row does not reach it, and in the
    // timeout row its reply is held past the limit.
    struct Case { const char* name; std::string endpoint; int status; bool hold; const char* codeLine; const char* error; };
    const Case kCases[] = {
        {"server error", server.url("/collect"), 500, false, "response code: 500", "HTTP status 500"},
        {"refused", refusing.url("/collect"), 200, false, "response code: 0", "connect"},
        {"timeout", server.url("/collect"), 200, true, "response code: 0", "timed out"},
    };
    // Far below the ten seconds for which the server may hold a reply, so the held row ends by the
    // client's limit.
    HttpClient::instance().setTotalTimeout(0.3);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearLog();
        server.setReply(c.status, "nope");
        if (c.hold) server.holdReplies();
        configure(c.endpoint, "UA-12345678-1");
        ASSERT_TRUE(hitAndWait("PauseScreen"));
        // Called for every row; it ends the hold of the timeout row and changes nothing for the
        // others.
        server.releaseReplies();

        EXPECT_TRUE(logged(c.codeLine));
        EXPECT_TRUE(logged("response failed"));
        const auto errors = linesStartingWith("error buffer: ");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_FALSE(logged("Success. Thank You"));
        // The server did send "nope" with its 500, so this shows that the body of a failed reply
        // is not logged.
        EXPECT_TRUE(linesStartingWith("Http Test, dump data: ").empty());

        const uint64_t frames = director().frameCount();
        // Three more frames must count as three: a failed hit may not stall or stop the main loop.
        step(3);
        EXPECT_EQ(director().frameCount(), frames + 3);
        EXPECT_NE(director().getRunningScene(), nullptr);
    }
    EXPECT_TRUE(assertionLog().empty());
}

TEST_F(GoogleAnalyticsTest, ScreenReleasedBeforeTheReplyIsHarmless) {
    LoopbackServer server;
    configure(server.url("/collect"), "UA-12345678-1");
    server.holdReplies();

    // Declared outside the block, so both flags outlive the objects that write to them.
    bool screenGone = false, analyticsGone = false;
    {
        auto* scene = Scene::create();
        auto* screen = createWith<Screen>();
        screen->gone = &screenGone;
        scene->addChild(screen);
        auto* analytics = createWith<TrackedAnalytics>();
        analytics->gone = &analyticsGone;
        screen->addChild(analytics);
        director().replaceScene(scene);
        // One frame makes the new scene the running one before the hit is sent from it.
        step(1);
        analytics->call_google_analytics("CompleteScreen");
    }
    // Waits until the request has reached the server, so the screen is surely released while the
    // reply is outstanding and not before sending.
    ASSERT_TRUE(playUntil([&] { return server.targets().size() == 1; }));

    // The player leaves: the screen goes while its hit is still out.
    director().replaceScene(Scene::create());
    step(2);
    EXPECT_TRUE(screenGone);
    EXPECT_FALSE(analyticsGone) << "the request keeps the analytics layer until its completion";

    server.releaseReplies();
    ASSERT_TRUE(playUntil([&] { return logged("Success. Thank You"); }));
    // Two more frames, so that whatever still holds the layer after the completion can let it go.
    step(2);
    EXPECT_TRUE(analyticsGone);
    EXPECT_TRUE(logged("POST test1 completed"));
    EXPECT_TRUE(assertionLog().empty());
}

TEST_F(GoogleAnalyticsTest, RepliesAreLoggedCutAndEscaped) {
    LoopbackServer server;
    configure(server.url("/collect"), "UA-12345678-1");
    // 2 + 1 + 1 + 4 + 1 = 9 bytes come before the run of 300 letters.
    const std::string body = "ok\n\x1b[31m\\" + std::string(300, 'a');  // 309 bytes
    server.setReply(200, body);
    ASSERT_TRUE(hitAndWait("Design"));
    // The cut falls after 200 bytes of the reply, counted before escaping: the 9 leading bytes and
    // 191 letters. The escapes make the shown text longer than 200, and the note gives the reply's
    // full size.
    const std::string shown = "ok\\n\\x1B[31m\\\\" + std::string(200 - 9, 'a') + "... (309 bytes)";
    EXPECT_EQ(linesStartingWith("Http Test, dump data: "),
              std::vector<std::string>{"Http Test, dump data: " + shown});

    const std::pair<std::string, std::string> kCases[] = {
        {"a\tb\rc", "a\\tb\\rc"},
        {std::string("\x00\x7f\xff", 3), "\\x00\\x7F\\xFF"},
        {"plain text", "plain text"},
    };
    for (const auto& [in, out] : kCases) EXPECT_EQ(GoogleAnalytics::printable(in), out);
}

TEST_F(GoogleAnalyticsTest, SettingsComeFromDefaultsThenFileThenEnvironment) {
    // One source layout and the settings it must give. A null in the environment columns means
    // unset, which is a different case from a variable set to an empty text.
    struct Case {
        const char* name;
        const char* file;  // null: no file
        const char* envEndpoint;
        const char* envTid;
        const char* endpoint;
        const char* tid;
        const char* logLine;  // expected line, or null for none
    };
    const char* kDefault = AnalyticsConfig::kDefaultEndpoint;
    const Case kCases[] = {
        {"defaults", nullptr, nullptr, nullptr, kDefault, "", nullptr},
        {"file", "endpoint=http://127.0.0.1:9/c\ntracking_id=UA-1-2\n", nullptr, nullptr, "http://127.0.0.1:9/c",
         "UA-1-2", nullptr},
        {"comments, blanks, spaces, CRLF", "# mine\r\n\r\n  tracking_id = UA-3-4 \r\n", nullptr, nullptr, kDefault,
         "UA-3-4", nullptr},
        {"environment wins", "endpoint=http://a/c\ntracking_id=UA-1-2\n", "https://b/c", "UA-5-6", "https://b/c",
         "UA-5-6", nullptr},
        {"empty tid in the environment turns hits off", "tracking_id=UA-1-2\n", nullptr, "", kDefault, "", nullptr},
        {"empty endpoint means the default", "endpoint=http://a/c\n", "", nullptr, kDefault, "", nullptr},
        {"not an http address", "endpoint=ftp://a/c\n", nullptr, nullptr, kDefault, "",
         "ANALYTICS: ignoring endpoint 'ftp://a/c' from FILE (not an http or https address without query)"},
        {"unknown key", "tracking_id=UA-1-2\ncolour=red\n", nullptr, nullptr, kDefault, "UA-1-2",
         "ANALYTICS: skipping line 2 of FILE (expected endpoint=... or tracking_id=...)"},
    };
    const std::string file = AnalyticsConfig::filePath();
    EXPECT_EQ(file, m_folder + "/analytics.conf");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearLog();
        // The file of the row before must go, or a row without a file would read the old one.
        std::filesystem::remove(file);
        if (c.file) writeConfig(c.file);
        // These two live for one pass of the loop, so a row's environment is undone before the
        // next row starts.
        ScopedEnv endpoint(AnalyticsConfig::kEndpointEnv, c.envEndpoint);
        ScopedEnv tid(AnalyticsConfig::kTrackingIdEnv, c.envTid);
        const AnalyticsSettings s = AnalyticsConfig::load();
        EXPECT_EQ(s.endpoint, c.endpoint);
        EXPECT_EQ(s.trackingId, c.tid);
        if (c.logLine) {
            std::string line = c.logLine;
            // The folder name differs from run to run, so the table says FILE and the real path is
            // put in here. A row with an expected line must contain that word, since the result of
            // find() is used unchecked.
            line.replace(line.find("FILE"), 4, file);
            EXPECT_TRUE(logged(line)) << line;
        } else {
            EXPECT_TRUE(linesStartingWith("").empty());
        }
    }
}

}  // namespace
