#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The one way the game reads and writes its own files (scores, settings,
// replays, screenshots), made for folders where anything may lie in wait:
// links planted at a name the game is about to write, FIFOs and devices
// where a file should be, files too big to be the game's, files it may not
// read. Reads never block and are bounded; writes never follow a link, go
// to a temporary that is synced and renamed into place, and never replace a
// file the game could not read.

// What a read found. `reason` is one line of text for Refused.
struct FileRead {
    enum Outcome { Read, Missing, Refused };
    Outcome outcome = Missing;
    int error = 0;        // the errno value behind Missing or Refused
    std::string reason;
};

// Reads the regular file at `path`, at most `maxBytes` of it, into `bytes`.
// Missing: nothing there (or a folder on the way is no folder). Refused: a
// folder, FIFO, device or socket, a file larger than `maxBytes`, or one the
// system will not let us read; `bytes` is then empty. A link is followed to
// a regular file, as a player's own link would be.
FileRead readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes);
// The same checks without keeping the bytes: whether a read would succeed.
FileRead checkRegularFile(const std::string& path, std::size_t maxBytes);

// The points a replacement passes, in order, for tests that stop or kill a
// save between them.
enum class WriteStep { StaleTemporaryRemoved, TemporaryCreated, BytesWritten, BytesSynced, TemporaryClosed, Renamed,
                       FolderSynced };
using WriteSteps = std::function<void(WriteStep)>;

// Replaces folder/name with `bytes`: written to folder/name.tmp (anything
// already there is removed, never opened), created exclusive and without
// following links, synced, renamed over the old file, then the folder
// synced. At every moment the disk holds the old file or the new one.
// False with `error` (an errno value) when it could not; the old file stays.
bool replaceFile(const std::string& folder, const std::string& name, const std::string& bytes, int& error,
                 const WriteSteps& reached = nullptr);

// Writes `bytes` as a new file folder/nameFor(n) for the first n in
// 0..attempts-1 whose name is free, never replacing or writing through
// anything there, a dangling link included. Written to a temporary first, as
// replaceFile does, so a killed write leaves no half file under the name.
// `written` is the path made; false with `error` when none could be.
bool writeNewFile(const std::string& folder, const std::function<std::string(int)>& nameFor, int attempts,
                  const std::string& bytes, std::string& written, int& error);

// Renames what is at `path` (of any kind, a link not followed) to
// <path>.unreadable-<date>-<time>, numbered when that is taken, never over
// anything. `aside` is the new path; false with `error` when it could not
// be moved. Nothing at `path` is success with `aside` empty.
bool keepAside(const std::string& path, std::string& aside, int& error);

// Keeps aside what is at `path` when readRegularFile(path, maxBytes) would
// refuse it, so that a replacement never destroys what nobody could read.
// True when nothing needed keeping or it was kept (`aside` then names it).
bool keepAsideIfUnreadable(const std::string& path, std::size_t maxBytes, std::string& aside, int& error);

// Makes `folder` (one level) when it is missing: 0, or why it cannot be.
int makeFolder(const std::string& folder);

// Removes the temporaries (*.tmp) a save killed before its rename left in
// `folder`. Only for a folder no other running copy writes into.
void removeStrandedTemporaries(const std::string& folder);
