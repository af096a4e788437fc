/*
 * Runs the engine's Http against a server on the loopback interface, so that requests cross real
 * sockets without leaving the machine. A test registers its handlers, starts the server, makes a
 * request and then steps frames until it is done, since requests move on as the engine runs. The
 * tests cover encoding, limits, redirects, certificates, refused URLs, the end of Http during a
 * request, routines, and how game time behaves while a reply is awaited.
 */
#include "engine/platform/Http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/testing/HeadlessRunner.h"
#include "tests/engine/platform/LoopbackServer.h"

namespace lw {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Upper limit on waiting in real time, so a request that never ends fails its test instead of
// hanging the run.
constexpr auto kPatience = 10s;
constexpr auto kFramePacing = 1ms;

// A certificate for 127.0.0.1 signed by its own key: one no system store trusts.
struct SelfSignedCert {
    static constexpr long kValidSeconds = 3600;
    // Members are initialised in this order before the constructor's body, so key and certificate
    // exist when it fills them in. The struct owns both and frees them, so a server using them
    // must be gone first.
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    SelfSignedCert() {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from now on for kValidSeconds, so the dates give no reason to refuse it.
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), kValidSeconds);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, which together with signing by its own key makes
        // the certificate self-signed.
        X509_set_issuer_name(cert, name);
        // Signing comes last because the signature covers the fields set above; changing one
        // afterwards would make it invalid.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSignedCert() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setEchoLevel(LogLevel::Error); }
    void TearDown() override { Log::setEchoLevel(LogLevel::Debug); }

    Http& http() { return run.engine().system<Http>(); }

    // Runs frames, with a little real time between them, until the request is done.
    bool finish(const std::shared_ptr<HttpRequest>& req,
                std::chrono::milliseconds limit = kPatience) {
        // The limit is real time, not a number of frames, because headless frames can run much
        // faster than the network answers.
        auto end = Clock::now() + limit;
        while (!req->isDone() && Clock::now() < end) {
            run.step();
            std::this_thread::sleep_for(kFramePacing);
        }
        // Asked once more after the loop, so a request that finishes in the last step before the
        // limit still counts.
        return req->isDone();
    }

    // A port on the loopback interface with nothing listening.
    static int closedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port asks the system to pick a free one; getsockname then tells which it was.
        // Closing the socket leaves that port with no listener, so a connection to it is refused.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

    // The server outlives the engine, whose Http closes the kept-alive connections first.
    test::LoopbackServer server;
    HeadlessRunner run;
};

TEST_F(HttpTest, FormPostArrivesWithFieldsInOrderAndEncoded) {
    // Filled by the handler while the server answers, and read only after finish has returned
    // true.
    std::string body, contentType, method, decoded;
    server.server().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        contentType = req.get_header_value("Content-Type");
        method = req.method;
        decoded = req.get_param_value("text");
        res.set_content("{}", "application/json");
    });
    server.start();

    // The names are out of alphabetical order on purpose: a sorted container would send alpha
    // first.
    HttpForm form = {{"zeta", "1"}, {"alpha", "two words"}, {"text", "a&b=c+d/é?%"}, {"empty", ""}};
    auto req = http().postForm(server.url("/form"), form);
    ASSERT_TRUE(finish(req));

    EXPECT_TRUE(req->succeeded()) << req->error();
    EXPECT_EQ(req->status(), 200);
    EXPECT_EQ(method, "POST");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    // Spaces become plus signs, a real plus becomes %2B, and é becomes its two UTF-8 bytes,
    // %C3%A9. A field with an empty value keeps its name and equals sign.
    EXPECT_EQ(body, "zeta=1&alpha=two+words&text=a%26b%3Dc%2Bd%2F%C3%A9%3F%25&empty=");
    EXPECT_EQ(decoded, "a&b=c+d/é?%");
}

TEST_F(HttpTest, GetReturnsItsBytesAndProgressReachesOne) {
    std::string bytes;
    // Steps of 7 modulo 256 pass through all 256 byte values before repeating, zero included, so a
    // reply cut at a zero or changed as text would differ.
    for (int i = 0; i < 100000; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    server.server().Get("/bytes", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes, "application/octet-stream");
    });
    server.start();

    auto req = http().get(server.url("/bytes"));
    // No frame has run since the call, so the request is under way with nothing received.
    EXPECT_EQ(req->state(), HttpState::Running);
    EXPECT_EQ(req->progress(), 0.f);
    ASSERT_TRUE(finish(req));

    EXPECT_EQ(req->state(), HttpState::Done) << req->error();
    EXPECT_EQ(req->status(), 200);
    EXPECT_EQ(req->text(), bytes);
    EXPECT_EQ(req->progress(), 1.f);
    EXPECT_TRUE(req->error().empty());
    EXPECT_EQ(http().activeCount(), 0u);
}

TEST_F(HttpTest, ErrorStatusesAreErrors) {
    server.server().Get("/404", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("missing", "text/plain");
    });
    server.server().Get("/500", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    server.start();

    for (int status : {404, 500}) {
        SCOPED_TRACE(status);
        auto req = http().get(server.url("/" + std::to_string(status)));
        ASSERT_TRUE(finish(req));
        EXPECT_EQ(req->state(), HttpState::Error);
        // The status is kept although the state is Error, so a caller can tell a 404 from a 500; a
        // connection that never opened reports 0.
        EXPECT_EQ(req->status(), status);
        EXPECT_NE(req->error().find(std::to_string(status)), std::string::npos) << req->error();
    }
}

TEST_F(HttpTest, RefusedConnectionIsAnError) {
    auto req = http().get("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    ASSERT_TRUE(finish(req));
    EXPECT_EQ(req->state(), HttpState::Error);
    EXPECT_EQ(req->status(), 0);
    EXPECT_FALSE(req->error().empty());
    // Done means progress 1 whatever the outcome, so a wait for both never hangs.
    EXPECT_EQ(req->progress(), 1.f);
}

// The server would answer after 5 s and the request may take 0.3 s. Waiting at most 3 s makes sure
// that it is the limit, not the late reply, that ends the request.
TEST_F(HttpTest, StalledServerHitsTheTimeOutWithinItsLimit) {
    server.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
        server.stall(5s);
        res.set_content("late", "text/plain");
    });
    server.start();

    HttpLimits limits;
    limits.timeoutSeconds = 0.3f;
    auto began = Clock::now();
    auto req = http().get(server.url("/stall"), limits);
    ASSERT_TRUE(finish(req, 3s));
    auto took = Clock::now() - began;

    EXPECT_EQ(req->state(), HttpState::Error);
    EXPECT_NE(req->error().find("timed out"), std::string::npos) << req->error();
    // Checked from both sides: giving up before 300 ms would be as wrong as overrunning the limit
    // by far.
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 1500ms);
}

TEST_F(HttpTest, DefaultLimitsAreThoseOfTheIssueAndApplyToNewRequests) {
    EXPECT_EQ(http().defaultLimits().connectTimeoutSeconds, 10.f);
    EXPECT_EQ(http().defaultLimits().timeoutSeconds, 30.f);
    EXPECT_EQ(http().defaultLimits().maxBodyBytes, size_t{8} << 20);

    // defaultLimits gives access to the stored limits, so the change has to come before the get
    // that is to use it. The body of 11 bytes is one over the new cap of 10.
    http().defaultLimits().maxBodyBytes = 10;
    server.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(11, 'x'), "text/plain");
    });
    server.start();
    auto req = http().get(server.url("/big"));
    ASSERT_TRUE(finish(req));
    EXPECT_EQ(req->state(), HttpState::Error);
}

TEST_F(HttpTest, BodyOverTheCapIsAnError) {
    constexpr size_t kCap = 1000;
    // One byte over the cap, while `exact` just meets it, so the pair pins down the limit itself.
    const std::string big(kCap + 1, 'x');
    const std::string exact(kCap, 'y');
    server.server().Get("/sized", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, "text/plain");
    });
    // Without a length up front, the cap must hold while the bytes arrive.
    server.server().Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        // Ten chunks of 200 bytes: five reach the cap of 1000 exactly and the sixth goes over it.
        res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 10; ++i)
                sink.write(big.data(), 200);
            sink.done();
            return true;
        });
    });
    server.server().Get("/exact", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(exact, "text/plain");
    });
    server.start();

    HttpLimits limits;
    limits.maxBodyBytes = kCap;
    for (const char* path : {"/sized", "/chunked"}) {
        SCOPED_TRACE(path);
        auto req = http().get(server.url(path), limits);
        ASSERT_TRUE(finish(req));
        EXPECT_EQ(req->state(), HttpState::Error);
        EXPECT_NE(req->error().find("cap"), std::string::npos) << req->error();
        // What was received before the failure may stay in the body, but never more than the cap.
        EXPECT_LE(req->body().size(), kCap);
    }
    // The cap is inclusive: a body of exactly 1000 bytes succeeds.
    auto ok = http().get(server.url("/exact"), limits);
    ASSERT_TRUE(finish(ok));
    EXPECT_TRUE(ok->succeeded()) << ok->error();
    EXPECT_EQ(ok->body().size(), kCap);
}

// /hop/n redirects to /hop/n-1 until it reaches 0, so the number in the path is the number of
// redirects: 3 is the most allowed, and 4 fails.
TEST_F(HttpTest, RedirectsAreFollowedAtMostThreeTimesAndOnlyToTheWeb) {
    server.server().Get(R"(/hop/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        int n = std::stoi(req.matches[1]);
        if (n == 0) {
            res.set_content("arrived", "text/plain");
        } else {
            res.set_redirect(server.url("/hop/" + std::to_string(n - 1)));
        }
    });
    server.server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        // The first URL is a web one, so the scheme has to be checked again for the redirect's
        // target.
        res.set_redirect("file:///etc/hostname");
    });
    server.start();

    struct Case {
        const char* path;
        bool succeeds;
    };
    for (const Case& c : {Case{"/hop/3", true}, Case{"/hop/4", false}, Case{"/to-file", false}}) {
        SCOPED_TRACE(c.path);
        auto req = http().get(server.url(c.path));
        ASSERT_TRUE(finish(req));
        EXPECT_EQ(req->succeeded(), c.succeeds) << req->error();
        // A request that stopped on the way must not show the final text, and error text is
        // present exactly when the request failed.
        EXPECT_EQ(req->text() == "arrived", c.succeeds);
        EXPECT_EQ(req->error().empty(), c.succeeds);
    }
}

TEST_F(HttpTest, HttpsPeerWithAnUntrustedCertificateIsRefused) {
    SelfSignedCert cert;
    // Declared after `cert`, so it is destroyed first, while the key and certificate it was given
    // still exist.
    test::LoopbackServer tls(cert.cert, cert.key);
    tls.server().Get("/secret", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("served", "text/plain");
    });
    tls.start();
    // The server does serve TLS to a client that skips verification.
    httplib::SSLClient insecure(test::LoopbackServer::kHost, tls.port());
    // The control: with verification off the same page arrives, so the refusal below is due to the
    // certificate and not to a server that does not work.
    insecure.enable_server_certificate_verification(false);
    auto direct = insecure.Get("/secret");
    ASSERT_TRUE(direct);
    ASSERT_EQ(direct->body, "served");

    auto req = http().get(tls.url("/secret"));
    ASSERT_TRUE(finish(req));
    EXPECT_EQ(req->state(), HttpState::Error);
    EXPECT_NE(req->error().find("certificate"), std::string::npos) << req->error();
    // Nothing of the reply may be handed over from a peer that failed the check.
    EXPECT_TRUE(req->body().empty());
}

TEST_F(HttpTest, UrlsThatAreNotWebFailAtOnceWithoutARequest) {
    int hits = 0;
    // Matches any path, so a request that went out in spite of the refusal would be counted.
    server.server().Get(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("", "text/plain");
    });
    server.start();
    const std::string port = std::to_string(server.port());
    // Besides other schemes, the list has an address with no scheme, an empty string, a URL with
    // no host, one with a space, and one whose line break would start a header line of its own in
    // the request.
    for (const std::string& url :
         {std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1:") + port + "/",
          std::string("gopher://127.0.0.1:") + port + "/", std::string("javascript:alert(1)"),
          std::string("127.0.0.1:") + port + "/", std::string(""), std::string("http://"),
          std::string("http://127.0.0.1:") + port + "/a b",
          std::string("http://127.0.0.1:") + port + "/\r\nX: y"}) {
        SCOPED_TRACE(url);
        LogCapture log;
        auto req = http().get(url);
        // Done already on return, without a frame, so callers need no special path for a refused
        // URL.
        EXPECT_TRUE(req->isDone());
        EXPECT_EQ(req->state(), HttpState::Error);
        EXPECT_FALSE(req->error().empty());
        EXPECT_TRUE(log.contains(LogLevel::Warning, "refused"));
    }
    EXPECT_EQ(http().activeCount(), 0u);
    // Gives a request that was started by mistake some frames to reach the server before the hits
    // are checked.
    run.runFrames(3);
    EXPECT_EQ(hits, 0);
}

TEST_F(HttpTest, EveryRequestIsAnnouncedWithMethodUrlAndFields) {
    server.server().Post("/log", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("", "text/plain");
    });
    server.start();
    struct Seen {
        HttpMethod method;
        std::string url;
        HttpForm form;
        bool done;
    };
    std::vector<Seen> seen;
    // The listener gets a reference, so it copies what it needs, along with whether the request
    // was done at that moment.
    http().requested.add([&](const HttpRequest& r) {
        seen.push_back({r.method(), r.url(), r.form(), r.isDone()});
    });

    HttpForm form = {{"b", "2"}, {"a", "1"}};
    auto post = http().postForm(server.url("/log"), form);
    auto refused = http().get("file:///x");

    // Both were announced during the calls themselves, as no frame has run yet. The refused one is
    // announced too, already done, while the post is still open.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, HttpMethod::Post);
    EXPECT_EQ(seen[0].url, server.url("/log"));
    EXPECT_EQ(seen[0].form, form);
    EXPECT_FALSE(seen[0].done);
    EXPECT_EQ(seen[1].method, HttpMethod::Get);
    EXPECT_EQ(seen[1].url, "file:///x");
    EXPECT_TRUE(seen[1].done);
    ASSERT_TRUE(finish(post));
}

TEST_F(HttpTest, DroppedRequestStillRunsToItsEnd) {
    // Atomic because the handler adds to it outside the thread that steps the frames.
    std::atomic<int> hits = 0;
    server.server().Post("/fire", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("", "text/plain");
    });
    server.start();
    // The returned pointer is dropped here, so Http itself has to keep the request alive. The test
    // has nothing to ask but activeCount, and waits on that.
    http().postForm(server.url("/fire"), {{"k", "v"}});
    auto end = Clock::now() + kPatience;
    while (http().activeCount() > 0 && Clock::now() < end) {
        run.step();
        std::this_thread::sleep_for(kFramePacing);
    }
    EXPECT_EQ(http().activeCount(), 0u);
    EXPECT_EQ(hits, 1);
}

TEST_F(HttpTest, RequestStillRunningWhenHttpEndsFailsCleanly) {
    server.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
        server.stall(5s);
        res.set_content("late", "text/plain");
    });
    server.start();
    std::shared_ptr<HttpRequest> req;
    {
        // An Http apart from the engine's, so the test can end it at the closing brace while the
        // server is still stalling. The shared pointer outlives it and must read as failed, since
        // nothing would ever finish a request left Running.
        Http local;
        req = local.get(server.url("/stall"));
        local.poll();
    }
    EXPECT_EQ(req->state(), HttpState::Error);
    EXPECT_FALSE(req->error().empty());
}

// Waits on a request in a routine and notes both that it went on and whether the request was done
// by then, so going on too early shows up as well.
class AwaitRequest : public Component {
public:
    std::shared_ptr<HttpRequest> request;
    bool resumed = false;
    bool doneWhenResumed = false;
    Routine wait() {
        co_await request;
        resumed = true;
        doneWhenResumed = request->isDone();
    }
};

TEST_F(HttpTest, RoutineAwaitsTheRequest) {
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"greeting": "hi"})", "application/json");
    });
    server.start();
    auto* obj = GameObject::create("Waiter");
    auto* waiter = obj->addComponent<AwaitRequest>();
    // Set before the routine starts, because wait() reads the member when it reaches co_await.
    waiter->request = http().get(server.url("/hello"));
    waiter->startRoutine(waiter->wait());
    run.step();
    EXPECT_FALSE(waiter->resumed);
    ASSERT_TRUE(finish(waiter->request));
    // The request can finish in a step without the routine having gone on yet, so one more frame
    // is given to it.
    run.step();
    EXPECT_TRUE(waiter->resumed);
    EXPECT_TRUE(waiter->doneWhenResumed);
    EXPECT_EQ(waiter->request->json().getString("greeting"), "hi");
}

TEST_F(HttpTest, NonJsonReplyIsAnErrorStateAndWrongTypesReadAsDefaults) {
    server.server().Get("/html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>maintenance</html>", "text/html");
    });
    server.server().Get("/typed", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"period": "12", "name": 5, "list": {}, "flag": 1})",
                        "application/json");
    });
    server.start();

    auto html = http().get(server.url("/html"));
    auto typed = http().get(server.url("/typed"));
    // Both requests are in flight together: the frames run for the first move the second along as
    // well, so its own wait may find it done already.
    ASSERT_TRUE(finish(html));
    ASSERT_TRUE(finish(typed));

    JsonValue notJson = html->json();
    EXPECT_FALSE(notJson.valid());
    EXPECT_FALSE(notJson.error().empty());
    // An invalid value can still be queried: each getter falls back to the default given, here 7.
    EXPECT_EQ(notJson.getInt("period", 7), 7);

    JsonValue reply = typed->json();
    ASSERT_TRUE(reply.valid());
    // Getters do not convert: the text "12" is no integer and yields -1, the number 5 is no
    // string, an object is no array and 1 is no bool. getText is the one that returns the "12" as
    // it stands.
    EXPECT_EQ(reply.getInt("period", -1), -1);
    EXPECT_EQ(reply.getText("period"), "12");
    EXPECT_EQ(reply.getString("name", "none"), "none");
    EXPECT_EQ(reply.getArray("list").size(), 0u);
    EXPECT_EQ(reply.getBool("flag", false), false);
}

// Headless frames keep to real time while a request is in flight and race again once it is done,
// so a reply that takes 300 ms arrives after about 300 ms of game time.
TEST_F(HttpTest, GameTimeKeepsToTheNetworkWhileARequestIsInFlight) {
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        server.stall(300ms);
        res.set_content("late", "text/plain");
    });
    server.start();

    EXPECT_FALSE(run.engine().waitsOnRealTime());
    auto req = http().get(server.url("/slow"));
    // True as soon as the request is made, before a frame has run, so the very first frame is
    // already paced.
    EXPECT_TRUE(run.engine().waitsOnRealTime());
    const double start = run.engine().time().unscaledTime;
    // There is no sleep in this loop: if the engine did not pace its frames itself, game time
    // would pass far quicker than the server's 300 ms. The frame count ends the loop should the
    // reply never come.
    for (int i = 0; i < 600 && !req->isDone(); ++i)
        run.step();
    ASSERT_TRUE(req->succeeded()) << req->error();
    const double gameTime = run.engine().time().unscaledTime - start;
    // The 300 ms stall is expected as 0.2 to 0.8 s of game time, which leaves room for the start
    // of the request and a slow machine.
    EXPECT_GE(gameTime, 0.2);
    EXPECT_LE(gameTime, 0.8) << "game time ran ahead of the network";
    EXPECT_FALSE(run.engine().waitsOnRealTime());

    const auto began = Clock::now();
    run.runFrames(60);
    EXPECT_LT(Clock::now() - began, 500ms) << "frames with nothing in flight race";
}

// Real frames, paced at 60 per second: a loopback download of 1 MiB must not take many.
TEST_F(HttpTest, OneMebibyteFromLoopbackFinishesWithinAFewFrames) {
    constexpr int kMaxFrames = 10;
    constexpr auto kFrame = 16ms;
    const std::string mib(size_t{1} << 20, 'z');
    server.server().Get("/mib", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(mib, "application/octet-stream");
    });
    server.start();

    auto req = http().get(server.url("/mib"));
    int frames = 0;
    // Allows far more frames than kMaxFrames, so a slow download still completes and fails on the
    // frame count below, which shows how slow it was.
    while (!req->isDone() && frames < 100) {
        run.step();
        ++frames;
        // No sleep after the last frame, as the request is done and nothing is left to wait for.
        if (!req->isDone()) std::this_thread::sleep_for(kFrame);
    }
    ASSERT_TRUE(req->succeeded()) << req->error();
    EXPECT_EQ(req->body().size(), mib.size());
    EXPECT_LE(frames, kMaxFrames);
}

}  // namespace
}  // namespace lw
