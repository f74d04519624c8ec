// Web requests against a server on 127.0.0.1 started inside the test (loopback only).
#include "engine/core/Application.h"
#include "engine/net/NetManager.h"
#include "engine/net/Network.h"
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs a real HTTP server on a second thread while the test thread owns m_net and moves its
// requests along by polling. The handlers run on the server's threads, so m_stopping is the one
// test variable they share with the test thread.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Deal", "42");
            res.set_content("hello there", "text/plain");
        });
        m_server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Type, token and body go back in one string, so a single comparison checks all three.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Token") + "|" +
                                req.body,
                            "text/plain");
        });
        m_server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300000, 'x'), "application/octet-stream");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer back for about 3 seconds (300 times 10 ms), longer than the time
            // limits in the cases that use it, but gives up early once m_stopping is set.
            for (int i = 0; i < 300 && !m_stopping; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        // The system picks a free port, so runs side by side do not collide.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // A failure here leaves SetUp before the thread exists; TearDown still runs, which is why
        // it asks joinable() first.
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // httplib ignores stop() until the listener runs; a test that ends at once would hang in join.
        for (int i = 0; i < 500 && !m_server.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        // Must come before stop() and join(): a /slow handler still sleeping would otherwise hold
        // up the end of the test for the rest of its 3 seconds.
        m_stopping = true;
        m_net.Shutdown();
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Polls like the frame loop does, for at most a few seconds.
    bool WaitFor(const eng::WebRequest& request) {
        for (int i = 0; i < 500 && !request.IsDone(); ++i) {
            m_net.Poll();
            // Asks again because Poll may just have finished the request, and then there is
            // nothing to sleep for.
            if (!request.IsDone()) std::this_thread::sleep_for(10ms);
        }
        return request.IsDone();
    }

    httplib::Server m_server;
    std::thread m_thread;
    // Written by the test thread and read by the server's handlers, hence atomic.
    std::atomic<bool> m_stopping{false};
    int m_port = 0;
    eng::NetManager m_net;
};

TEST_F(NetTest, GetDeliversBodyStatusAndHeadersOnTheMainThread) {
    auto request = eng::WebRequest::Get(Url("/hello"));
    std::thread::id callbackThread;
    int completions = 0;
    request->OnComplete([&](eng::WebRequest&) {
        callbackThread = std::this_thread::get_id();
        ++completions;
    });
    request->Send(m_net);
    EXPECT_FALSE(request->IsDone()); // never finished inside Send
    ASSERT_TRUE(WaitFor(*request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), "hello there");
    // The server sent "X-Deal"; header names are looked up without regard to case.
    EXPECT_EQ(request->ResponseHeader("x-deal").value_or(""), "42");
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    // One more poll after the end must not deliver the completion a second time.
    m_net.Poll();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(m_net.InFlight(), 0u);
}

TEST_F(NetTest, PostSendsBodyContentTypeAndHeaders) {
    auto request = eng::WebRequest::Post(Url("/echo"), R"({"score":10})");
    request->SetHeader("X-Token", "abc");
    request->Send(m_net);
    ASSERT_TRUE(WaitFor(*request));
    // The test sets no Content-Type, so application/json is what Post sends by default.
    EXPECT_EQ(request->Text(), R"(application/json|abc|{"score":10})");
}

TEST_F(NetTest, FailuresCarryStatusAndErrorText) {
    auto missing = eng::WebRequest::Get(Url("/missing"));
    missing->Send(m_net);
    // Nothing is expected to listen on port 1, so the connection fails without any HTTP status.
    auto refused = eng::WebRequest::Get("http://127.0.0.1:1/nothing");
    refused->Send(m_net);
    auto slow = eng::WebRequest::Get(Url("/slow"));
    // 0.2 seconds is far below the 3 seconds the handler takes, so the time limit ends this one.
    slow->SetTimeout(0.2f);
    slow->Send(m_net);
    // A scheme that is not supported has to fail like the others, through IsDone and Error.
    auto bad = eng::WebRequest::Get("gopher://127.0.0.1/");
    bad->Send(m_net);
    // Waiting for them in turn works because Poll serves the whole manager: the later requests
    // move on while an earlier one is awaited.
    for (auto* r : {missing.get(), refused.get(), slow.get(), bad.get()}) {
        ASSERT_TRUE(WaitFor(*r)) << r->Url();
        EXPECT_FALSE(r->Succeeded()) << r->Url();
        EXPECT_FALSE(r->Error().empty()) << r->Url();
    }
    EXPECT_EQ(missing->StatusCode(), 404);
    EXPECT_EQ(missing->Error(), "HTTP 404");
    // Leaving out the first letter accepts both "Timed out" and "timed out".
    EXPECT_NE(slow->Error().find("imed out"), std::string::npos) << slow->Error();
}

TEST_F(NetTest, ProgressIsReportedAndAbortEndsTheRequest) {
    auto big = eng::WebRequest::Get(Url("/big"));
    int progressCalls = 0;
    big->OnProgress([&](eng::WebRequest&) { ++progressCalls; });
    big->Send(m_net);
    ASSERT_TRUE(WaitFor(*big));
    EXPECT_EQ(big->Text().size(), 300000u);
    EXPECT_EQ(big->DownloadedBytes(), 300000u);
    EXPECT_FLOAT_EQ(big->DownloadProgress(), 1.0f);
    EXPECT_GE(progressCalls, 1);

    auto slow = eng::WebRequest::Get(Url("/slow"));
    slow->Send(m_net);
    // Gives the transfer time to get under way, so that Abort is likely to meet a running request.
    std::this_thread::sleep_for(50ms);
    slow->Abort();
    ASSERT_TRUE(WaitFor(*slow));
    EXPECT_EQ(slow->Error(), "Aborted");
}

TEST_F(NetTest, FileUrlsWork) {
    const fs::path dir = fs::temp_directory_path() / ("net-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    { std::ofstream(dir / "manifest.json") << R"({"v":1})"; }
    auto file = eng::WebRequest::Get("file://" + (dir / "manifest.json").string());
    file->Send(m_net);
    auto none = eng::WebRequest::Get("file://" + (dir / "none.json").string());
    none->Send(m_net);
    ASSERT_TRUE(WaitFor(*file));
    ASSERT_TRUE(WaitFor(*none));
    EXPECT_TRUE(file->Succeeded()) << file->Error();
    EXPECT_EQ(file->StatusCode(), 200);
    EXPECT_EQ(file->Text(), R"({"v":1})");
    EXPECT_FALSE(none->Succeeded());
    // File URLs report in HTTP terms: 200 for a file that was read, 404 for one that is not there.
    EXPECT_EQ(none->StatusCode(), 404);
    fs::remove_all(dir);
}

TEST_F(NetTest, TheApplicationPollsOncePerFrame) {
    eng::Application app;
    auto request = eng::WebRequest::Get(Url("/hello"));
    std::uint64_t frameOfCompletion = 0;
    request->OnComplete([&](eng::WebRequest&) { frameOfCompletion = app.GetTime().FrameCount(); });
    request->Send(); // the application's manager
    for (int i = 0; i < 500 && !request->IsDone(); ++i) {
        app.Step();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    // Zero would mean that the callback never ran or ran before the first frame.
    EXPECT_GT(frameOfCompletion, 0u);
}

TEST_F(NetTest, ClosingTheApplicationWithATransferRunningEndsItWithoutCallbacks) {
    int callbacks = 0;
    auto request = eng::WebRequest::Get(Url("/slow"));
    const auto started = std::chrono::steady_clock::now();
    {
        // The inner scope destroys the application while /slow is still being held back; the
        // request is declared outside it so that its final state can be read afterwards.
        eng::Application app;
        request->OnComplete([&](eng::WebRequest&) { ++callbacks; });
        request->Send();
        app.Step();
    }
    // Waiting for the handler would have taken about 3 seconds, so 2 tells the two outcomes apart.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s); // did not wait for the server
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "Aborted");
    // Ending through the application's destruction marks the request done but skips OnComplete,
    // whose captures might be gone by then.
    EXPECT_EQ(callbacks, 0);
}

TEST(NetworkTest, ReachabilityCanBeForced) {
    eng::Network::SetReachabilityOverride(eng::NetworkReachability::NotReachable);
    EXPECT_FALSE(eng::Network::IsReachable());
    eng::Network::SetReachabilityOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(eng::Network::IsReachable());
    // The override outlives the test, so it is lifted here lest later tests see a forced answer.
    eng::Network::SetReachabilityOverride(std::nullopt);
    (void)eng::Network::Reachability(); // the real answer depends on the machine
}

} // namespace
