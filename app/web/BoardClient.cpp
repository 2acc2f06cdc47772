#include "app/BoardClient.h"

// The browser build has neither libcurl nor threads: it offers no board, and
// a submission asked all the same says that runs go to a board from the
// desktop game; nothing is sent or kept for sending.

BoardClient::BoardClient(std::string sentFolder) : sentFolder(std::move(sentFolder)) {
    headline.reserve(200);
    detail.reserve(200);
}

BoardClient::~BoardClient() = default;

unsigned BoardClient::news(unsigned seen, std::string& headlineOut, std::string& detailOut) const {
    if (seen != number) {
        headlineOut.assign(headline);
        detailOut.assign(detail);
    }
    return number;
}

void BoardClient::tell(const std::string& newHeadline, const std::string& newDetail) {
    headline.assign(newHeadline, 0, 160);
    detail.assign(newDetail, 0, 160);
    ++number;
}

bool BoardClient::submit(const std::string&, std::vector<Uint8>, const std::string&, const std::string&,
                         const std::string&) {
    tell("Could not reach the board:", "runs are sent from the desktop game, not the browser");
    return true;
}

void BoardClient::tellRunEnded(const std::string&, const std::string&, const std::string&) {}

// Runs in the browser play without a ticket, as they always did.
bool requestTicket(const std::string&, const std::string&, const std::string&, long, BoardTicket&) { return false; }

SentRuns::SentRuns(std::string folder) : folder(std::move(folder)) {}
long long SentRuns::runAt(const std::string&, const std::string&) const { return 0; }
void SentRuns::remember(const std::string&, const std::string&, long long) {}

bool prepareBoardIdentity(Settings&) { return false; }

bool sendsRunsToBoards() { return false; }
