#include "board/BoardServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "board/Storage.h"
#include "board/Submission.h"
#include "engine/SettingsFile.h"

namespace {

const int boardLength = 20;

// Requests of each address in the current minute.
class RateLimiter {
public:
    explicit RateLimiter(int perMinute) : perMinute(perMinute) {}
    bool allow(const std::string& address, std::int64_t now) {
        if (perMinute <= 0) return true;
        std::lock_guard<std::mutex> hold(lock);
        const std::int64_t minute = now / 60;
        if (minute != currentMinute) {
            counts.clear();
            currentMinute = minute;
        }
        return ++counts[address] <= perMinute;
    }

private:
    int perMinute;
    std::mutex lock;
    std::int64_t currentMinute = 0;
    std::map<std::string, int> counts;
};

std::string errorJson(const std::string& reason) { return "{\"error\": " + jsonString(reason) + "}"; }

void answer(httplib::Response& response, int status, const std::string& json) {
    response.status = status;
    response.set_content(json + "\n", "application/json");
}

const char* boardName(int mode) { return mode == 0 ? "arcade" : "stage"; }

std::string runJson(const StoredRun& run, int rank) {
    std::string json = "{\"id\": " + std::to_string(run.id) + ", \"status\": " + jsonString(run.status) +
                       ", \"name\": " + jsonString(run.name) + ", \"board\": " + jsonString(boardName(run.mode)) +
                       ", \"stage\": " + std::to_string(run.startStage) +
                       ", \"submitted\": " + std::to_string(run.submitted);
    if (run.status == "verified")
        json += ", \"score\": " + std::to_string(run.score) + ", \"stage_reached\": " +
                std::to_string(run.stageReached) + ", \"frames\": " + std::to_string(run.frames) +
                ", \"rank\": " + std::to_string(rank);
    else
        json += ", \"score\": null";
    json += ", \"reason\": " + (run.status == "rejected" ? jsonString(run.reason) : std::string("null"));
    return json + "}";
}

std::string dateText(std::int64_t seconds) {
    const std::time_t at = static_cast<std::time_t>(seconds);
    std::tm parts;
    gmtime_r(&at, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

std::string boardTitle(int mode, int stage) {
    return mode == 0 ? std::string("Arcade") : "Stage " + std::to_string(stage);
}

}  // namespace

struct BoardServer::Impl {
    BoardOptions options;
    std::unique_ptr<Storage> storage;
    std::mutex storageLock;
    RateLimiter requests;
    RateLimiter submissions;
    httplib::Server server;

    Impl(BoardOptions given, std::unique_ptr<Storage> storage)
        : options(std::move(given)), storage(std::move(storage)), requests(options.requestsPerMinute),
          submissions(options.runsPerMinute) {}

    void submit(const httplib::Request& request, httplib::Response& response) {
        if (!submissions.allow(request.remote_addr, std::time(nullptr)))
            return answer(response, 429, errorJson("too many runs from this address; try again in a minute"));
        if (!request.is_multipart_form_data() || !request.has_file("replay") || !request.has_file("name") ||
            !request.has_file("token"))
            return answer(response, 400, errorJson("send multipart/form-data with replay, name and token"));
        const std::string& file = request.get_file_value("replay").content;
        const std::string name = request.get_file_value("name").content;
        const std::string token = request.get_file_value("token").content;
        if (!validBoardName(name))
            return answer(response, 400, errorJson("a name is 1 to 16 printable characters, no space at the ends"));
        if (!validBoardToken(token)) return answer(response, 400, errorJson("the token is not one the game makes"));
        const std::vector<Uint8> replay(file.begin(), file.end());
        RunClaim claim;
        std::string reason;
        if (!readClaim(replay, claim, reason)) return answer(response, 400, errorJson(reason));
        if (claim.gameVersion != options.gameVersion)
            return answer(response, 400,
                          errorJson("the run was recorded by ninefold " + claim.gameVersion +
                                    "; this board takes runs of ninefold " + options.gameVersion));
        if (claim.readsSize > options.maxUnpackedBytes)
            return answer(response, 413,
                          errorJson("the recording unpacks to more than " +
                                    std::to_string(options.maxUnpackedBytes) + " bytes"));
        if (claim.frames > options.caps.maxFrames)
            return answer(response, 413,
                          errorJson("the run is longer than " + std::to_string(options.caps.maxFrames) + " frames"));
        StoredRun run;
        run.name = name;
        run.submitted = std::time(nullptr);
        run.mode = claim.mode;
        run.startStage = claim.startStage;
        run.claimedScore = claim.endScore;
        std::int64_t id;
        {
            std::lock_guard<std::mutex> hold(storageLock);
            if (storage->claimName(name, tokenHash(token), run.submitted) == Storage::Claim::Refused)
                return answer(response, 400, errorJson("this name belongs to another player"));
            id = storage->addRun(run, replay);
        }
        answer(response, 202, "{\"id\": " + std::to_string(id) + ", \"status\": \"pending\"}");
    }

    void showRun(const httplib::Request& request, httplib::Response& response) {
        std::optional<StoredRun> run;
        int rank = 0;
        {
            std::lock_guard<std::mutex> hold(storageLock);
            run = storage->run(std::stoll(request.matches[1]));
            if (run && run->status == "verified") rank = storage->rankOf(*run);
        }
        if (!run) return answer(response, 404, errorJson("no such run"));
        answer(response, 200, runJson(*run, rank));
    }

    void sendReplay(const httplib::Request& request, httplib::Response& response) {
        std::optional<std::vector<Uint8>> replay;
        const std::int64_t id = std::stoll(request.matches[1]);
        {
            std::lock_guard<std::mutex> hold(storageLock);
            replay = storage->replay(id);
        }
        if (!replay) return answer(response, 404, errorJson("no verified run has that number"));
        response.set_header("Content-Disposition", "attachment; filename=\"run-" + std::to_string(id) + ".nfr\"");
        response.set_content(std::string(replay->begin(), replay->end()), "application/octet-stream");
    }

    // Every board's best runs: arcade, then stages 1 to 9.
    std::vector<std::pair<std::string, std::vector<StoredRun>>> boards() {
        std::vector<std::pair<std::string, std::vector<StoredRun>>> all;
        std::lock_guard<std::mutex> hold(storageLock);
        all.emplace_back("arcade", storage->best(0, 1, boardLength));
        for (int stage = 1; stage <= 9; ++stage)
            all.emplace_back(std::to_string(stage), storage->best(1, stage, boardLength));
        return all;
    }

    void showBoards(httplib::Response& response) {
        std::string json = "{\"version\": " + jsonString(options.gameVersion) + ", \"arcade\": ";
        bool firstStage = true;
        for (const auto& [key, runs] : boards()) {
            if (key != "arcade") {
                json += firstStage ? ", \"stages\": {" : ", ";
                json += jsonString(key) + ": ";
                firstStage = false;
            }
            json += "[";
            int rank = 0;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                // Ranked as /api/runs/ID ranks: ties share the better place.
                if (i == 0 || runs[i].score != runs[i - 1].score) rank = static_cast<int>(i) + 1;
                json += (i ? ", " : "") + runJson(runs[i], rank);
            }
            json += "]";
        }
        json += "}}";
        answer(response, 200, json);
    }

    void showPage(const httplib::Request& request, httplib::Response& response) {
        std::string page =
            "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Ninefold board</title>"
            "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:2em}"
            "td,th{padding:.2em .8em;border-bottom:1px solid #ccc;text-align:left}</style></head><body>\n"
            "<h1>Ninefold board</h1>\n<p>Runs of ninefold " +
            htmlEscaped(options.gameVersion) +
            ", each played again by the board before it ranks.</p>\n"
            "<form method=\"get\" action=\"/\"><label>Player <input name=\"player\" maxlength=\"16\"></label> "
            "<button>Show runs</button></form>\n";
        const std::string player = request.get_param_value("player");
        if (!player.empty()) {
            std::vector<StoredRun> runs;
            {
                std::lock_guard<std::mutex> hold(storageLock);
                runs = storage->playerRuns(player, 50);
            }
            page += "<h2>Runs of " + htmlEscaped(player) + "</h2>\n<table id=\"player\"><tr><th>Run</th>"
                    "<th>Board</th><th>Status</th><th>Score</th><th>Date</th><th>Reason</th></tr>\n";
            for (const StoredRun& run : runs)
                page += "<tr><td>" + std::to_string(run.id) + "</td><td>" + boardTitle(run.mode, run.startStage) +
                        "</td><td>" + run.status + "</td><td>" +
                        (run.status == "verified" ? std::to_string(run.score) : "") + "</td><td>" +
                        dateText(run.submitted) + "</td><td>" + htmlEscaped(run.reason) + "</td></tr>\n";
            page += "</table>\n";
        }
        for (const auto& [key, runs] : boards()) {
            if (runs.empty() && key != "arcade") continue;
            const std::string title = key == "arcade" ? "Arcade" : "Stage " + key;
            page += "<h2>" + title + "</h2>\n<table class=\"board\" id=\"board-" + key +
                    "\"><tr><th>Rank</th><th>Name</th><th>Score</th><th>Stage reached</th><th>Date</th>"
                    "<th>Replay</th></tr>\n";
            int rank = 0;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                if (i == 0 || runs[i].score != runs[i - 1].score) rank = static_cast<int>(i) + 1;
                const std::string id = std::to_string(runs[i].id);
                page += "<tr><td>" + std::to_string(rank) + "</td><td class=\"name\">" + htmlEscaped(runs[i].name) +
                        "</td><td>" + std::to_string(runs[i].score) + "</td><td>" +
                        std::to_string(runs[i].stageReached) + "</td><td>" + dateText(runs[i].submitted) +
                        "</td><td><a href=\"/api/runs/" + id + "/replay\">run-" + id + ".nfr</a></td></tr>\n";
            }
            page += "</table>\n";
        }
        page += "</body></html>\n";
        response.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
        response.set_content(page, "text/html; charset=utf-8");
    }

    void route() {
        server.set_payload_max_length(options.maxBodyBytes);
        server.set_read_timeout(options.timeoutSeconds, 0);
        server.set_write_timeout(options.timeoutSeconds, 0);
        server.set_keep_alive_timeout(5);
        server.set_keep_alive_max_count(20);
        const int threads = options.threads;
        server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            if (requests.allow(request.remote_addr, std::time(nullptr))) return httplib::Server::HandlerResponse::Unhandled;
            answer(response, 429, errorJson("too many requests from this address; try again in a minute"));
            return httplib::Server::HandlerResponse::Handled;
        });
        server.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
        // Errors the library answers itself (too large, unknown path) get the API's JSON too.
        server.set_error_handler([this](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) return;
            if (response.status == 413)
                answer(response, 413, errorJson("the request is larger than " +
                                                std::to_string(options.maxBodyBytes) + " bytes"));
            else
                answer(response, response.status,
                       errorJson(response.status == 404 ? "no such page" : "the request could not be read"));
        });
        // A database that fails answers 503; the request changes nothing.
        server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            answer(response, 503, errorJson("the board's database is not available"));
        });
        server.Post("/api/runs", [this](const auto& request, auto& response) { submit(request, response); });
        server.Get(R"(/api/runs/(\d{1,15}))", [this](const auto& request, auto& response) { showRun(request, response); });
        server.Get(R"(/api/runs/(\d{1,15})/replay)",
                   [this](const auto& request, auto& response) { sendReplay(request, response); });
        server.Get("/api/boards", [this](const auto&, auto& response) { showBoards(response); });
        server.Get("/", [this](const auto& request, auto& response) { showPage(request, response); });
    }
};

BoardServer::BoardServer(BoardOptions options, std::unique_ptr<Storage> storage)
    : impl(std::make_unique<Impl>(std::move(options), std::move(storage))) {
    impl->route();
}

BoardServer::~BoardServer() = default;

int BoardServer::bind(std::string& error) {
    // SO_REUSEADDR alone: httplib's default SO_REUSEPORT would let a second
    // board listen beside the first and split the runs between them.
    impl->server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    errno = 0;
    const int port = impl->options.port == 0 ? impl->server.bind_to_any_port(impl->options.host)
                     : impl->server.bind_to_port(impl->options.host.c_str(), impl->options.port) ? impl->options.port
                                                                                                : -1;
    if (port <= 0) {
        error = "cannot listen on " + impl->options.host + ":" + std::to_string(impl->options.port);
        if (errno != 0) error += ": " + std::string(std::strerror(errno));
        return -1;
    }
    return port;
}

void BoardServer::serve() { impl->server.listen_after_bind(); }

void BoardServer::stop() { impl->server.stop(); }
