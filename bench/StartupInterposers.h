#pragma once
// The SDL calls the start-up bench interposes, in its binary only: each is
// passed on to the real one and its time is added to what start-up spent in
// it, on the game's thread or on the background decoder's. The game itself
// is untouched; these names only stand in for SDL's while the bench runs.
#include <mutex>

// Where the time before the first title frame goes, by the SDL call it is spent in.
enum Part { VideoMode, Audio, Init, DecodePng, DecodeBmp, Convert, LoadSound, LoadMusic, PartCount };
extern const char* const partNames[PartCount];

// Totals so far; read them under `accounts`.
extern double spent[PartCount];
extern int calls[PartCount];
extern double workerSpent;
extern int workerCalls;
extern std::mutex accounts;
