// The game's side of the board: its settings and BoardClient against a
// small HTTP server on loopback that answers as a board would.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "app/BoardClient.h"
#include "engine/Settings.h"
#include "engine/SettingsFile.h"

namespace {

TEST(BoardSettings, AddressNameAndTokenAreTakenOnlyWhenABoardCouldUseThem) {
    const std::string token(40, 'f');
    const struct {
        std::string line;
        std::string board, name, token;
        bool warned;
    } cases[] = {
        {"board = http://127.0.0.1:8390", "http://127.0.0.1:8390", "", "", false},
        {"board = https://board.example/", "https://board.example/", "", "", false},
        {"board = ftp://board.example", "", "", "", true},
        {"board = file:///etc/passwd", "", "", "", true},
        {"board = http://a b", "", "", "", true},
        {"board = http://", "", "", "", true},
        {"board = https://:8390/", "", "", "", true},
        {"board = http:///path", "", "", "", true},
        {"board = HTTPS://board.example", "HTTPS://board.example", "", "", false},
        {"board = http://" + std::string(113, 'b'), "http://" + std::string(113, 'b'), "", "", false},
        {"board = http://" + std::string(114, 'b'), "", "", "", true},
        {"board =", "", "", "", false},
        {"board name = <script>alert(1)", "", "<script>alert(1)", "", false},
        {"board name = seventeen chars!!", "", "", "", true},
        {"board token = " + token, "", "", token, false},
        {"board token = short", "", "", "", true},
    };
    for (const auto& c : cases) {
        Settings settings;
        // Warnings go to stderr, so capturing it per case tells whether this line warned.
        testing::internal::CaptureStderr();
        parseSettings(c.line + "\n", "test.ini", settings);
        const bool warned = !testing::internal::GetCapturedStderr().empty();
        EXPECT_EQ(settings.board, c.board) << c.line;
        EXPECT_EQ(settings.boardName, c.name) << c.line;
        EXPECT_EQ(settings.boardToken, c.token) << c.line;
        EXPECT_EQ(warned, c.warned) << c.line;
    }
    // Default settings write no line mentioning a board.
    EXPECT_EQ(formatSettings(Settings()).find("board"), std::string::npos) << "nothing about a board by default";
}

// prepareBoardIdentity fills a missing name and token and returns true; with an identity already
// there it returns false and leaves the token unchanged.
TEST(BoardSettings, AFirstSubmissionGetsANameAndASecretToken) {
    Settings first, second;
    EXPECT_TRUE(prepareBoardIdentity(first));
    EXPECT_TRUE(prepareBoardIdentity(second));
    EXPECT_TRUE(validBoardName(first.boardName));
    EXPECT_EQ(first.boardName.rfind("Pilot-", 0), 0u) << first.boardName;
    EXPECT_TRUE(validBoardToken(first.boardToken));
    EXPECT_NE(first.boardToken, second.boardToken);
    const Settings kept = first;
    EXPECT_FALSE(prepareBoardIdentity(first));
    EXPECT_EQ(first.boardToken, kept.boardToken);
}

// Waits for news other than `seen`'s, up to ten seconds.
unsigned awaitNews(const BoardClient& client, unsigned seen, std::string& headline, std::string& detail,
                   const std::string& until) {
    // 100 looks 100 ms apart make the ten seconds; it stops early once the headline starts with
    // until.
    for (int tenth = 0; tenth < 100; ++tenth) {
        seen = client.news(seen, headline, detail);
        if (headline.rfind(until, 0) == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return seen;
}

// A folder of its own for each test's list of sent runs.
std::string scratchFolder() {
    // mkdtemp replaces the X's in place, so pattern then holds the new folder; if it fails the
    // test uses /tmp.
    char pattern[] = "/tmp/ninefold-sent-XXXXXX";
    return mkdtemp(pattern) ? pattern : "/tmp";
}

// A loopback httplib server on a free port answering ticket requests, ticket ends, run posts and
// the status of run 41. Its handlers record what the client sent for the tests to check.
class FakeBoard : public testing::Test {
protected:
    void SetUp() override {
        server.Post("/api/tickets", [this](const httplib::Request& request, httplib::Response& response) {
            // The name "Slow" delays the reply by 2 s, longer than the 300 ms a test allows.
            if (request.get_param_value("name") == "Slow") std::this_thread::sleep_for(std::chrono::seconds(2));
            sentName = request.get_param_value("name");
            sentToken = request.get_param_value("token");
            response.status = 201;
            response.set_content("{\"ticket\": \"abc.1.77.def\", \"seed\": 77}", "application/json");
        });
        server.Post("/api/tickets/end", [this](const httplib::Request& request, httplib::Response&) {
            // The handler runs on the server's thread while the test polls ended, so both sides
            // take endLock.
            std::lock_guard<std::mutex> hold(endLock);
            ended = request.get_param_value("ticket") + " " + request.get_param_value("digest");
        });
        server.Post("/api/runs", [this](const httplib::Request& request, httplib::Response& response) {
            ++posts;
            sentName = request.get_file_value("name").content;
            sentToken = request.get_file_value("token").content;
            sentReplay = request.get_file_value("replay").content;
            // The name picks the reply: "Refused" gets 400, "Late" gets 409 naming run 12, and any
            // other name gets 202 as run 41.
            if (sentName == "Refused") {
                response.status = 400;
                response.set_content("{\"error\": \"this name belongs to another player\"}", "application/json");
                return;
            }
            if (sentName == "Late") {
                response.status = 409;
                response.set_content("{\"error\": \"this run was sent already, as run 12\"}", "application/json");
                return;
            }
            response.status = 202;
            response.set_content("{\"id\": 41, \"status\": \"pending\"}", "application/json");
        });
        server.Get("/api/runs/41", [this](const httplib::Request&, httplib::Response& response) {
            // Pending at the first look, then what the board found.
            response.set_content(++looks < 2 ? "{\"id\": 41, \"status\": \"pending\", \"score\": null}" : finding,
                                 "application/json");
        });
        // Binding before listening on a thread makes the port known before the first request.
        port = server.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { server.listen_after_bind(); });
    }
    void TearDown() override {
        server.stop();
        serving.join();
        // Removes this test's list of sent runs.
        std::system(("rm -rf " + folder).c_str());
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    httplib::Server server;
    std::thread serving;
    int port = 0;
    int looks = 0;
    std::string finding;
    std::string sentName, sentToken, sentReplay;
    // Atomic because the server thread increments it while the test reads it.
    std::atomic<int> posts{0};
    std::mutex endLock;
    std::string ended;
    const std::string folder = scratchFolder();
};

TEST_F(FakeBoard, ShowsTheRankOnceVerified) {
    finding = "{\"id\": 41, \"status\": \"verified\", \"name\": \"Ada\", \"board\": \"stage\", \"stage\": 2, "
              "\"score\": 5000, \"rank\": 3, \"reason\": null}";
    BoardClient client(folder);
    const std::vector<Uint8> replay = {'N', 0, 'F', 255};
    ASSERT_TRUE(client.submit(address(), replay, "Ada", std::string(32, 'a'), "d1"));
    // A second submit while the first is still in flight returns false.
    EXPECT_FALSE(client.submit(address(), replay, "Ada", std::string(32, 'a'), "d1")) << "one at a time";
    std::string headline, detail;
    awaitNews(client, 0, headline, detail, "Verified");
    EXPECT_EQ(headline, "Verified: rank 3 on stage 2");
    EXPECT_EQ(detail, "Score 5000, run 41");
    EXPECT_EQ(sentName, "Ada");
    EXPECT_EQ(sentToken, std::string(32, 'a'));
    EXPECT_EQ(sentReplay, std::string("N\0F\xff", 4));

    // The same run again, from another slot or the same: not sent, and said so.
    while (client.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Once idle, the same digest d1 to the same board is answered from SentRuns without a post, so
    // posts stays 1.
    ASSERT_TRUE(client.submit(address(), replay, "Ada", std::string(32, 'a'), "d1"));
    client.news(0, headline, detail);
    EXPECT_EQ(headline + " " + detail, "This run was sent to the board already, as run 41.");
    EXPECT_EQ(posts, 1);
    // The sent-runs list in folder keeps run 41 under this board and digest.
    EXPECT_EQ(SentRuns(folder).runAt(address(), "d1"), 41);
}

TEST_F(FakeBoard, ARunTheBoardHasAlreadyIsNotSentAgain) {
    BoardClient client(folder);
    std::string headline, detail;
    ASSERT_TRUE(client.submit(address(), {1, 2, 3}, "Late", std::string(32, 'a'), "d2"));
    awaitNews(client, 0, headline, detail, "The board has");
    EXPECT_EQ(headline + " " + detail, "The board has this run already: as run 12.");
    while (client.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The 409 reply is remembered too, so the second submit posts nothing.
    ASSERT_TRUE(client.submit(address(), {1, 2, 3}, "Late", std::string(32, 'a'), "d2"));
    EXPECT_EQ(posts, 1);
}

TEST_F(FakeBoard, ATicketComesAtOnceOrNotAtAll) {
    BoardTicket ticket;
    // A 2000 ms wait gets the ticket; a 300 ms wait against the 2 s "Slow" reply fails.
    ASSERT_TRUE(requestTicket(address(), "Ada Lo", std::string(32, 'a'), 2000, ticket));
    EXPECT_EQ(ticket.text, "abc.1.77.def");
    EXPECT_EQ(ticket.seed, 77u);
    EXPECT_EQ(sentName, "Ada Lo");
    EXPECT_FALSE(requestTicket(address(), "Slow", std::string(32, 'a'), 300, ticket)) << "the board took too long";

    BoardClient client(folder);
    // The end is sent off the calling thread, so the test polls ended for up to five seconds.
    client.tellRunEnded(address(), "abc.1.77.def", std::string(64, 'e'));
    for (int tenth = 0; tenth < 50; ++tenth) {
        {
            std::lock_guard<std::mutex> hold(endLock);
            if (!ended.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::lock_guard<std::mutex> hold(endLock);
    EXPECT_EQ(ended, "abc.1.77.def " + std::string(64, 'e'));
}

// Addresses with and without a trailing slash share entries, while another board, another digest
// or an empty digest finds nothing and gives 0.
TEST(BoardSentRuns, KeptPerBoardWhateverTheTrailingSlash) {
    const std::string folder = scratchFolder();
    SentRuns sent(folder);
    EXPECT_EQ(sent.runAt("http://a", "d"), 0);
    sent.remember("http://a/", "d", 5);
    sent.remember("http://b", "d", 9);
    sent.remember("http://a", "e", 6);
    EXPECT_EQ(sent.runAt("http://a", "d"), 5);
    EXPECT_EQ(sent.runAt("http://b/", "d"), 9);
    EXPECT_EQ(sent.runAt("http://a", "e"), 6);
    EXPECT_EQ(sent.runAt("http://c", "d"), 0);
    EXPECT_EQ(sent.runAt("http://a", ""), 0);
    std::system(("rm -rf " + folder).c_str());
}

TEST_F(FakeBoard, ShowsTheReasonOfARejectionOrARefusal) {
    finding = "{\"id\": 41, \"status\": \"rejected\", \"score\": null, "
              "\"reason\": \"diverged at frame 7: \\u003cboss\\u003e \\\"hit\\\"\"}";
    BoardClient client(folder);
    std::string headline, detail;
    ASSERT_TRUE(client.submit(address(), {1, 2, 3}, "Ada", std::string(32, 'a'), "d3"));
    unsigned seen = awaitNews(client, 0, headline, detail, "Rejected");
    EXPECT_EQ(headline, "Rejected:");
    EXPECT_EQ(detail, "diverged at frame 7: <boss> \"hit\"");

    while (client.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(client.submit(address(), {1, 2, 3}, "Refused", std::string(32, 'a'), "d4"));
    // Passing seen waits for news after the rejection, not the rejection again.
    awaitNews(client, seen, headline, detail, "The board refused");
    EXPECT_EQ(headline, "The board refused the run:");
    EXPECT_EQ(detail, "this name belongs to another player");
}

TEST(BoardReplies, TextFieldsReadWithTheirEscapes) {
    struct Case {
        const char* json;
        bool found;
        const char* text;
    };
    const Case cases[] = {
        {R"({"reason": "too long"})", true, "too long"},
        {R"({"reason":"a \"quoted\" \\ word"})", true, "a \"quoted\" \\ word"},
        {R"({"reason":"line one\nline two\ttab"})", true, "line one line two tab"},
        {R"({"reason":"\u003cb\u003e\u00e9"})", true, "<b>?"},
        {R"({"reason":"cut off)", false, ""},
        {R"({"reason": 12})", false, ""},
        {R"({"status":"x"})", false, ""},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(jsonText(c.json, "reason", text), c.found) << c.json;
        if (c.found) {
            EXPECT_EQ(text, c.text) << c.json;
        }
    }
}

TEST(BoardClientAlone, SaysWhyItCouldNotReachTheBoardAndCanTryAgain) {
    // A port nobody listens on: bound, never listened on, and closed again.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof where;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    getsockname(probe, reinterpret_cast<sockaddr*>(&where), &length);
    const int port = ntohs(where.sin_port);
    close(probe);
    const std::string folder = scratchFolder();
    BoardClient client(folder);
    std::string headline, detail;
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    ASSERT_TRUE(client.submit(address, {1}, "Ada", std::string(32, 'a'), "d5"));
    const unsigned seen = awaitNews(client, 0, headline, detail, "Could not");
    EXPECT_EQ(headline, "Could not reach the board:");
    EXPECT_EQ(detail, "Couldn't connect to server");
    while (client.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A failed connection does not mark the run as sent, so the same digest may go again.
    EXPECT_TRUE(client.submit(address, {1}, "Ada", std::string(32, 'a'), "d5")) << "a retry is possible";
    std::string again;
    // The retry posts new news, so the counter moves past seen.
    EXPECT_NE(client.news(seen, again, detail), seen);
    while (client.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::system(("rm -rf " + folder).c_str());
}

}  // namespace
