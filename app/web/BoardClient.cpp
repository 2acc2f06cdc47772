#include "app/BoardClient.h"

// The browser build has neither libcurl nor threads: it offers no board, and
// a submission asked all the same says that runs go to a board from the
// desktop game; nothing is sent or kept for sending.

BoardClient::BoardClient() {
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

bool BoardClient::submit(const std::string&, std::vector<Uint8>, const std::string&, const std::string&) {
    tell("Could not reach the board:", "runs are sent from the desktop game, not the browser");
    return true;
}

bool prepareBoardIdentity(Settings&) { return false; }

bool sendsRunsToBoards() { return false; }
