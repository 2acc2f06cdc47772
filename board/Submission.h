#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/RunVerifier.h"
#include "board/Storage.h"

// What a replay's header says about its run, read without unpacking it.
struct RunClaim {
    std::string gameVersion;
    int mode = 0;
    int startStage = 1;
    int endScore = 0;
    Uint32 frames = 0;
    Uint32 readsSize = 0;  // what the recording unpacks to
};

// False with the reason when the bytes do not start as a replay does.
bool readClaim(const std::vector<Uint8>& bytes, RunClaim& claim, std::string& reason);

// Names and tokens are checked as the game checks its settings
// (validBoardName, validBoardToken in engine/SettingsFile.h).
// What the board keeps of a token: its SHA-256 in hex.
std::string tokenHash(const std::string& token);

// Holds a verdict against what the run claims: only a run that re-plays to
// the claimed mode, start and score is verified.
Finding judge(const Job& job, const RunVerdict& verdict);

std::string htmlEscaped(const std::string& text);
// A JSON string, quotes included; <, > and & escaped too, so that no reply
// reads as markup.
std::string jsonString(const std::string& text);
