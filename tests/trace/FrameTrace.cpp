/*
 * Records what the game loads and draws by standing in for SDL's load, convert, free and blit
 * calls, each of which forwards to the real function found with dlsym. Each surface is named after
 * the file it came from; a conversion passes the name on and a free drops it. Every blit the game
 * itself makes adds the source name, the target name and both rectangles to a running draw hash.
 * FrameTrace::endFrame folds that draw hash, the clock, the count of random draws and a hash of
 * the stage in play into one text line per block of framesPerBlock frames. checkAgainstGolden then
 * compares those lines with a stored trace, or writes that trace.
 */
#include "trace/FrameTrace.h"

#include <SDL_image.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <typeinfo>

#include "bosses/Boss.h"
#include "shots/BulletPool.h"
#include "enemies/Enemy.h"
#include "engine/Random.h"
#include "hero/Hero.h"
#include "stages/StageLoop.h"

namespace {

// The 64-bit FNV-1a offset basis and prime.
const std::uint64_t fnvOffset = 14695981039346656037ull;
const std::uint64_t fnvPrime = 1099511628211ull;

// Folds in the value's eight bytes, lowest first, in FNV-1a fashion. A negative int widens with
// its sign, so -1 adds eight 0xff bytes.
std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xff;
        hash *= fnvPrime;
    }
    return hash;
}

std::uint64_t hashText(const std::string& text) {
    std::uint64_t hash = fnvOffset;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= fnvPrime;
    }
    return hash;
}

// Folds x, y, w and h in that order.
std::uint64_t mixRect(std::uint64_t hash, const SDL_Rect& r) {
    return mix(mix(mix(mix(hash, r.x), r.y), r.w), r.h);
}

// Which file each live surface came from. Loading may happen on more than one
// thread, so the tables are guarded.
std::mutex namesLock;
// Surfaces are keyed by address. SDL_FreeSurface erases the entry, so a later surface at the same
// address does not inherit an old name.
std::map<const SDL_Surface*, std::string> surfaceNames;
// An opened stream keeps its entry until a loader frees it along with the load.
std::map<const SDL_RWops*, std::string> fileNames;

// SDL blits inside its own conversions; only the game's blits count.
thread_local int insideSdl = 0;
// Collects the current frame's blits until takeDrawHash returns it and starts again.
std::uint64_t frameDraws = fnvOffset;
long draws = 0;

// NINEFOLD_TRACE_DUMP=FIRST-LAST prints every blit of those frames.
long dumpFirst = -1, dumpLast = -1;
long currentFrame = 0;

// The display surface is named "screen" without a table lookup; surfaces that are not named give
// "?".
std::string nameOf(const SDL_Surface* surface) {
    if (surface && surface == SDL_GetVideoSurface()) return "screen";
    std::lock_guard<std::mutex> hold(namesLock);
    auto found = surfaceNames.find(surface);
    return found == surfaceNames.end() ? "?" : found->second;
}

void name(const SDL_Surface* surface, const std::string& file) {
    if (!surface) return;
    std::lock_guard<std::mutex> hold(namesLock);
    surfaceNames[surface] = file;
}

template <typename F>
F real(const char* symbol) {
    // RTLD_NEXT finds the next definition after this one in lookup order, which is the SDL
    // function being wrapped. Each wrapper keeps it in a function static on first call.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

// The SDL calls the game makes to load and draw, seen from outside: the game
// itself is untouched.
extern "C" {

SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) {
    static const auto open = real<SDL_RWops* (*)(const char*, const char*)>("SDL_RWFromFile");
    SDL_RWops* ops = open(file, mode);
    if (ops) {
        std::lock_guard<std::mutex> hold(namesLock);
        fileNames[ops] = file;
    }
    return ops;
}

// The name is looked up before the load, and dropped when freeSource hands the stream to the load.
SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* source, int freeSource) {
    static const auto load = real<SDL_Surface* (*)(SDL_RWops*, int)>("SDL_LoadBMP_RW");
    std::string file = "?";
    {
        std::lock_guard<std::mutex> hold(namesLock);
        auto found = fileNames.find(source);
        if (found != fileNames.end()) file = found->second;
        if (freeSource) fileNames.erase(source);
    }
    ++insideSdl;
    SDL_Surface* surface = load(source, freeSource);
    --insideSdl;
    name(surface, file);
    return surface;
}

SDL_Surface* IMG_Load(const char* file) {
    static const auto load = real<SDL_Surface* (*)(const char*)>("IMG_Load");
    ++insideSdl;
    SDL_Surface* surface = load(file);
    --insideSdl;
    name(surface, file);
    return surface;
}

// The converted copy takes the source's name, so blits from it hash the same file name as the
// original.
SDL_Surface* SDL_DisplayFormat(SDL_Surface* surface) {
    static const auto convert = real<SDL_Surface* (*)(SDL_Surface*)>("SDL_DisplayFormat");
    ++insideSdl;
    SDL_Surface* converted = convert(surface);
    --insideSdl;
    name(converted, nameOf(surface));
    return converted;
}

SDL_Surface* SDL_DisplayFormatAlpha(SDL_Surface* surface) {
    static const auto convert = real<SDL_Surface* (*)(SDL_Surface*)>("SDL_DisplayFormatAlpha");
    ++insideSdl;
    SDL_Surface* converted = convert(surface);
    --insideSdl;
    name(converted, nameOf(surface));
    return converted;
}

SDL_Surface* SDL_ConvertSurface(SDL_Surface* surface, SDL_PixelFormat* format, Uint32 flags) {
    static const auto convert = real<SDL_Surface* (*)(SDL_Surface*, SDL_PixelFormat*, Uint32)>("SDL_ConvertSurface");
    ++insideSdl;
    SDL_Surface* converted = convert(surface, format, flags);
    --insideSdl;
    name(converted, nameOf(surface));
    return converted;
}

// The name is removed before the real free releases the address.
void SDL_FreeSurface(SDL_Surface* surface) {
    static const auto release = real<void (*)(SDL_Surface*)>("SDL_FreeSurface");
    {
        std::lock_guard<std::mutex> hold(namesLock);
        surfaceNames.erase(surface);
    }
    ++insideSdl;
    release(surface);
    --insideSdl;
}

int SDL_UpperBlit(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* target, SDL_Rect* targetRect) {
    static const auto blit = real<int (*)(SDL_Surface*, SDL_Rect*, SDL_Surface*, SDL_Rect*)>("SDL_UpperBlit");
    // Names are hashed, not addresses, so the hash does not depend on where surfaces were
    // allocated. A null rectangle hashes as all zeros plus a 0 flag, which keeps it apart from an
    // explicit {0,0,0,0}.
    if (insideSdl == 0) {
        const std::string from = nameOf(source);
        const std::string to = nameOf(target);
        const SDL_Rect none = {0, 0, 0, 0};
        const SDL_Rect part = sourceRect ? *sourceRect : none;
        const SDL_Rect at = targetRect ? *targetRect : none;
        frameDraws = mix(frameDraws, hashText(from));
        frameDraws = mix(frameDraws, hashText(to));
        frameDraws = mixRect(mixRect(mix(frameDraws, sourceRect != nullptr), part), at);
        ++draws;
        if (currentFrame >= dumpFirst && currentFrame <= dumpLast)
            std::fprintf(stderr, "frame %ld blit %s [%d %d %d %d] -> %s at %d %d\n", currentFrame, from.c_str(),
                         part.x, part.y, part.w, part.h, to.c_str(), at.x, at.y);
    }
    ++insideSdl;
    const int result = blit(source, sourceRect, target, targetRect);
    --insideSdl;
    return result;
}

}  // extern "C"

// Returns the draws collected since the last call and restarts the collection.
std::uint64_t takeDrawHash() {
    std::uint64_t hash = frameDraws;
    frameDraws = fnvOffset;
    return hash;
}

long randomDraws() { return gameRandom().draws(); }

void restartRandom() { seedRandom(1); }  // the sequence an unseeded generator draws

// Reads the dump range and resets the frame counter and draw hash, so blits made before the trace
// starts count toward no block.
FrameTrace::FrameTrace(std::function<const StageLoop*()> playing) : playing(std::move(playing)) {
    if (const char* range = std::getenv("NINEFOLD_TRACE_DUMP")) std::sscanf(range, "%ld-%ld", &dumpFirst, &dumpLast);
    currentFrame = 0;
    takeDrawHash();
    drawHash = stateHash = fnvOffset;
}

namespace {

// The pool's capacity is folded in first, then each occupied slot with its index, so a bullet
// moving to another slot changes the hash. live is added to across calls; hashState uses it to
// count all bullets.
std::uint64_t mixBullets(std::uint64_t hash, const BulletPool& bullets, int& live) {
    hash = mix(hash, bullets.capacity());
    for (int i = 0; i < bullets.capacity(); ++i) {
        const Bullet* b = bullets.at(i);
        if (!b) continue;
        ++live;
        hash = mixRect(mix(hash, i), b->getRect());
        for (int value : {static_cast<int>(b->getColour()), b->getDamage(), b->getLeg(), b->getVx(), b->getVy(),
                          b->getAngle(), b->getTimer()})
            hash = mix(hash, value);
    }
    return hash;
}

}  // namespace

// Continues from stateHash, which endFrame has already mixed with the clock and the random count.
// Enemies are hashed in slot order by index, the typeid name of their class, rectangle and fields.
// Bosses add their own fields.
void FrameTrace::hashState(const StageLoop& stage) {
    int bullets = 0;
    int enemies = 0;
    Hero* hero = const_cast<Hero*>(stage.getHero());
    const SDL_Rect h = hero->getRect();
    std::uint64_t hash = mixRect(stateHash, h);
    for (int value : {hero->getState(), hero->getPose(), hero->getLives(), hero->getLeanCounter(),
                      hero->getPowerFrames(), int(hero->isFiring()), stage.getScore(), stage.getKills()})
        hash = mix(hash, value);
    hash = mixBullets(hash, hero->getShots(), bullets);
    for (int i = 0; i < stage.getSlotCount(); ++i) {
        Enemy* enemy = stage.getSlots()[i].get();
        if (!enemy) continue;
        ++enemies;
        hash = mix(hash, i);
        hash = mix(hash, hashText(typeid(*enemy).name()));
        hash = mixRect(hash, enemy->getRect());
        for (int value : {static_cast<int>(enemy->getColour()), enemy->getLifeLevel(), int(enemy->isDying()),
                          int(enemy->isEngaged()), int(enemy->isDefeated()), int(enemy->getCue()), enemy->getMarginX(),
                          enemy->getMarginY()})
            hash = mix(hash, value);
        if (const Boss* boss = dynamic_cast<const Boss*>(enemy))
            for (int value : {boss->getHitPoints(), boss->getPhase(), boss->getPhaseFrame(), boss->getDisplayState(),
                              boss->getImageIndex()})
                hash = mix(hash, value);
        hash = mixBullets(hash, enemy->getBullets(), bullets);
    }
    stateHash = hash;
    std::ostringstream text;
    text << " hero=" << h.x << ',' << h.y << ',' << hero->getState() << " lives=" << hero->getLives()
         << " score=" << stage.getScore() << " kills=" << stage.getKills() << " enemies=" << enemies
         << " bullets=" << bullets;
    summary = text.str();
}

// The order is fixed: this frame's draws, then the clock and random count, then the stage. The
// stage is hashed only when it has a hero and a non-empty slot list; otherwise the summary says "
// menu".
void FrameTrace::endFrame(Uint32 ticks) {
    drawHash = mix(drawHash, takeDrawHash());
    const long randomCount = randomDraws();
    stateHash = mix(mix(stateHash, ticks), randomCount);
    const StageLoop* stage = playing();
    if (stage && stage->getHero() && !stage->getSlots().empty())
        hashState(*stage);
    else
        summary = " menu";
    ++frameCount;
    currentFrame = frameCount;
    // A line is written each time frameCount reaches a multiple of framesPerBlock. It is labelled
    // frameCount - 1, the zero-based index of the block's last frame. Both hashes then restart, so
    // each line covers only its own block.
    if (frameCount % framesPerBlock == 0) {
        char line[512];
        std::snprintf(line, sizeof line, "%ld t=%u r=%ld%s draw=%016llx state=%016llx", frameCount - 1, ticks,
                      randomCount, summary.c_str(), static_cast<unsigned long long>(drawHash),
                      static_cast<unsigned long long>(stateHash));
        blockLines.push_back(line);
        drawHash = stateHash = fnvOffset;
    }
    lastTicks = ticks;
}

void FrameTrace::finish() {
    // Writes the partial last block, if frames remain since the last line, using the last frame's
    // clock.
    if (frameCount % framesPerBlock == 0) return;
    char line[512];
    std::snprintf(line, sizeof line, "%ld t=%u r=%ld%s draw=%016llx state=%016llx", frameCount - 1, lastTicks,
                  randomDraws(), summary.c_str(), static_cast<unsigned long long>(drawHash),
                  static_cast<unsigned long long>(stateHash));
    blockLines.push_back(line);
}

std::string checkAgainstGolden(const std::string& name, const std::vector<std::string>& lines) {
    const std::string golden = std::string(NINEFOLD_SOURCE_DIR) + "/tests/trace/golden/" + name + ".trace";
    const char* write = std::getenv("NINEFOLD_TRACE_WRITE");
    // With NINEFOLD_TRACE_WRITE=1 the golden file is overwritten with a header and these lines.
    // The result is empty unless the write failed.
    if (write && std::string(write) == "1") {
        std::ofstream out(golden);
        out << "# " << name << ": one line per " << FrameTrace::framesPerBlock
            << " frames (last frame, clock, random draws, the stage in play, hashes of the draws and the state)\n";
        for (const std::string& line : lines) out << line << '\n';
        return out ? "" : "cannot write " + golden;
    }
    std::ifstream in(golden);
    if (!in) return "no golden trace " + golden + " (scripts/trace.sh writes it)";
    std::vector<std::string> expected;
    // Empty lines and lines starting with '#', such as the header, are not compared.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') expected.push_back(line);
    const std::string actual = std::string(NINEFOLD_TRACE_OUT) + "/" + name + ".trace";
    {
        // This run's lines are always written next to the build, whether or not they match.
        std::ofstream out(actual);
        for (const std::string& line : lines) out << line << '\n';
    }
    // Runs to the longer of the two lists, so a missing or extra block shows as "(end)". Only the
    // first differing block is reported: block 2 covers frames 2·framesPerBlock to
    // 3·framesPerBlock − 1.
    for (size_t i = 0; i < expected.size() || i < lines.size(); ++i) {
        const std::string want = i < expected.size() ? expected[i] : "(end)";
        const std::string got = i < lines.size() ? lines[i] : "(end)";
        if (want != got)
            return "play differs from " + golden + " in block " + std::to_string(i) + " (frames " +
                   std::to_string(i * FrameTrace::framesPerBlock) + " to " +
                   std::to_string((i + 1) * FrameTrace::framesPerBlock - 1) + ")\n  expected: " + want +
                   "\n  actual:   " + got + "\n(this run's trace: " + actual + "; NINEFOLD_TRACE_DUMP=FIRST-LAST prints those frames' draws)";
    }
    return "";
}
