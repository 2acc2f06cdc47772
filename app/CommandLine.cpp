/*
 * Turns argv into a CommandLine in one left-to-right pass, and supplies the texts and exit codes
 * for the answers that need no window. parseCommandLine returns at the first help, version or
 * error; after the loop it checks which options need others and picks the action.
 * answerCommandLine prints only for Help, Version and Mistake, and returns 0 for the other actions
 * so the caller goes on. usageText is shared by the help text and the error message.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/Version.h"

namespace {
// Every other field keeps its default; callers look only at action and mistake.
CommandLine mistake(const std::string& what) {
    CommandLine result;
    result.action = CommandLine::Mistake;
    result.mistake = what;
    return result;
}
}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    // Once "--" is seen, every later argument is an operand, even one that starts with '-'.
    bool optionsEnded = false;
    // Operands are files only after --verify-replay: "a.nfr --verify-replay" fails on "a.nfr".
    bool verifying = false;
    bool maxSecondsGiven = false;
    std::string framesCountGiven;  // the last of --frames-every and --frames-drawn given
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An empty argument, one without a leading dash, or a lone "-" is an operand.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            if (!verifying) return mistake("unexpected argument '" + argument + "'");
            result.verify.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--window") {
            result.window = true;
            result.fullScreen = false;
        } else if (argument == "--fullscreen") {
            result.fullScreen = true;
            result.window = false;
        } else if (argument == "--replay" || argument.rfind("--replay=", 0) == 0) {
            // "--replay" has 8 characters. "--replay=x" gives "x" from index 9, the bare form
            // takes the next argument, and "--replay=" is left empty and refused below.
            std::string file = argument.size() > 8 ? argument.substr(9) : "";
            if (argument.size() == 8) {
                if (i + 1 >= argc) return mistake("option '--replay' needs a file");
                file = argv[++i];
            }
            if (file.empty()) return mistake("option '--replay' needs a file");
            result.replay = file;
        } else if (argument == "--frames-to" || argument.rfind("--frames-to=", 0) == 0) {
            // The same split as --replay, for the 11 characters of "--frames-to".
            std::string folder = argument.size() > 11 ? argument.substr(12) : "";
            if (argument.size() == 11) {
                if (i + 1 >= argc) return mistake("option '--frames-to' needs a folder");
                folder = argv[++i];
            }
            if (folder.empty()) return mistake("option '--frames-to' needs a folder");
            result.framesTo = folder;
        } else if (argument == "--frames-every" || argument.rfind("--frames-every=", 0) == 0 ||
                   argument == "--frames-drawn" || argument.rfind("--frames-drawn=", 0) == 0) {
            // Both names have 14 characters, so the first 14 give the name in either form, and an
            // attached value starts at 15.
            const std::string name = argument.substr(0, 14);
            std::string value = argument.size() > 14 ? argument.substr(15) : "";
            if (argument.size() == 14) {
                if (i + 1 >= argc) return mistake("option '" + name + "' needs a number of frames");
                value = argv[++i];
            }
            char* end = nullptr;
            // Cleared first so that errno set by strtol really means overflow.
            errno = 0;
            const long count = std::strtol(value.c_str(), &end, 10);
            // "12x" fails because end points at 'x'; "0" and "1000001" fail the range; " 5"
            // passes, since strtol skips leading spaces.
            if (value.empty() || *end != '\0' || errno != 0 || count < 1 || count > 1000000)
                return mistake("option '" + name + "' needs a number of frames from 1 to 1000000, not '" + value + "'");
            (name == "--frames-every" ? result.framesEvery : result.framesDrawn) = static_cast<unsigned>(count);
            // Kept only for the message of the pairing check after the loop.
            framesCountGiven = name;
        } else if (argument == "--verify-replay") {
            verifying = true;
        } else if (argument == "--max-seconds" || argument.rfind("--max-seconds=", 0) == 0) {
            std::string value = argument.size() > 13 ? argument.substr(14) : "";
            if (argument.size() == 13) {
                if (i + 1 >= argc) return mistake("option '--max-seconds' needs a number of seconds");
                value = argv[++i];
            }
            char* end = nullptr;
            // strtod also takes forms such as "1e2"; isfinite turns away "inf" and "nan".
            const double seconds = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0)
                return mistake("option '--max-seconds' needs a number of seconds above 0, not '" + value + "'");
            result.maxSeconds = seconds;
            maxSecondsGiven = true;
        } else if (argument == "--help" || argument == "-h") {
            // Returns at once, so arguments after it are never checked.
            result.action = CommandLine::Help;
            return result;
        } else if (argument == "--version") {
            result.action = CommandLine::Version;
            return result;
        } else {
            return mistake("unrecognised option '" + argument + "'");
        }
    }
    // Pairings are checked after the loop, so the options may come in any order.
    if (!result.framesTo.empty() && result.replay.empty())
        return mistake("option '--frames-to' goes with '--replay'");
    if (!framesCountGiven.empty() && result.framesTo.empty())
        return mistake("option '" + framesCountGiven + "' goes with '--frames-to'");
    // Applies only to a parse that did not end in a mistake.
    if (!result.framesTo.empty()) result.action = CommandLine::ReplayFrames;
    if (verifying) {
        if (!result.replay.empty()) return mistake("options '--replay' and '--verify-replay' do not go together");
        if (result.verify.empty()) return mistake("option '--verify-replay' needs a file");
        result.action = CommandLine::VerifyReplay;
    } else if (maxSecondsGiven) {
        // A valid --max-seconds is still an error without --verify-replay.
        return mistake("option '--max-seconds' goes with '--verify-replay'");
    }
    return result;
}

std::string usageText() {
    return "Usage: ninefold [--window | --fullscreen] [--replay FILE]\n"
           "       ninefold --replay FILE --frames-to FOLDER [--frames-every N] [--frames-drawn N]\n"
           "       ninefold --verify-replay FILE... [--max-seconds N]\n"
           "       ninefold --help | --version\n";
}

std::string versionText() { return "ninefold " + gameVersion() + "\n"; }

std::string helpText() {
    return usageText() +
           "\n"
           "A vertically scrolling shoot-'em-up: nine stages of a neon-lit sky war,\n"
           "each ending with a boss.\n"
           "\n"
           "Options:\n"
           "  --window       play in a window this time, at the size the settings say\n"
           "  --fullscreen   play full screen this time, whatever the settings say\n"
           "  --replay FILE  watch a recorded run, then exit: 0 when it ended as\n"
           "                 recorded, 1 when it went another way or cannot be read\n"
           "                 (P pauses, Space runs four times as fast, Escape stops,\n"
           "                 Right and Left seek ten seconds on and back, T takes\n"
           "                 over and plays on live, as a practice)\n"
           "  --frames-to FOLDER\n"
           "                 with --replay: play the run through at full speed, with\n"
           "                 no window and no sound, drawing its frames, and write\n"
           "                 every Nth frame it shows (300th unless told) into FOLDER\n"
           "                 as stageS-frameF.png; exit 0 only when it played as\n"
           "                 recorded\n"
           "  --frames-every N\n"
           "                 with --frames-to: write every Nth frame\n"
           "  --frames-drawn N\n"
           "                 with --frames-to: draw only the N frames up to each one\n"
           "                 written, and play the others unseen, as a verification\n"
           "  --verify-replay FILE...\n"
           "                 play each recorded run through at full speed, with no\n"
           "                 window and no sound, and print one line for each: ok\n"
           "                 with its score, where it went another way, or why it\n"
           "                 cannot be played; exit 0 only when every one is ok\n"
           "  --max-seconds N\n"
           "                 give up verifying a file after N seconds\n"
           "  -h, --help     show this help and exit\n"
           "  --version      show the version and exit\n"
           "\n"
           "Controls: the arrow keys steer, G, F and D fire the three weapons, Enter\n"
           "confirms, Escape leaves a stage or the menu; J on the title starts with\n"
           "unlimited lives. P pauses a stage, F1 in the main menu opens the options\n"
           "(where keys can be changed), F11 or Alt+Enter switches between full\n"
           "screen and a window, F12 saves a screenshot. Tab on the stage list opens\n"
           "practice; R in a practice starts it again at once.\n"
           "\n"
           "Files, as the ninefold launcher sets them up for each player:\n"
           "  ~/.local/share/ninefold/Save/Save.zrd\n"
           "      best scores and unlocked stages ($XDG_DATA_HOME/ninefold/ when set)\n"
           "  ~/.local/share/ninefold/Replays/\n"
           "      the last 20 runs and the best run of each score slot;\n"
           "      Practice/ in it the last 20 practice runs\n"
           "  ~/.local/share/ninefold/Screenshots/\n"
           "      the screenshots F12 saves\n"
           "  ~/.config/ninefold/settings.ini\n"
           "      volumes, display and keys ($XDG_CONFIG_HOME/ninefold/ when set;\n"
           "      $NINEFOLD_CONFIG_HOME overrides both)\n"
           "\n"
           "More in the manual: man 6 ninefold\n";
}

// The three running actions print nothing and return 0, so the caller goes on to start them.
int answerCommandLine(const CommandLine& options, std::FILE* out, std::FILE* err) {
    switch (options.action) {
    case CommandLine::Play:
    case CommandLine::VerifyReplay:
    case CommandLine::ReplayFrames:
        return 0;
    case CommandLine::Mistake:
        // The message, then the usage, then the hint, all on err, with exit code 2.
        std::fprintf(err, "ninefold: %s\n%sTry 'ninefold --help' for more.\n", options.mistake.c_str(),
                     usageText().c_str());
        return 2;
    case CommandLine::Help:
    case CommandLine::Version:
        break;
    }
    const std::string answer = options.action == CommandLine::Help ? helpText() : versionText();
    // `ninefold --help >/dev/full` must not claim success.
    errno = 0;
    std::fputs(answer.c_str(), out);
    if (std::fflush(out) != 0 || std::ferror(out)) {
        // A stream can fail without setting errno, hence the plain fallback text.
        std::fprintf(err, "ninefold: cannot write the answer: %s\n", errno ? std::strerror(errno) : "write error");
        return 1;
    }
    return 0;
}
