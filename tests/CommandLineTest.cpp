// The command line: what each set of arguments asks for, what is printed
// and the exit codes, and that answering opens no window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"

namespace {

// The program name is put in front as argv[0], so each case lists only the arguments after it. The
// vector is taken by value, so the insert leaves the caller's list as it was.
CommandLine parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "ninefold");
    return parseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

// Aggregate initialisation fills the defaulted fields with what a plain run expects: no replay, no
// files to verify, 0 seconds, no folder, every 300 frames and 0 drawn. So a case only spells out
// fields up to the last one that differs.
struct ParseCase {
    std::vector<const char*> arguments;
    CommandLine::Action action;
    bool window;
    bool fullScreen;
    const char* mistake;  // empty unless action is Mistake
    const char* replay = "";
    std::vector<std::string> verify = {};
    double maxSeconds = 0;
    const char* framesTo = "";
    unsigned framesEvery = 300;
    unsigned framesDrawn = 0;
};

// Order inside a case matters. Of --window and --fullscreen the later one wins, and after "--"
// every argument is plain, even "--help". Both "--replay=x" and "--replay x" forms are covered, as
// is an "=" with nothing after it.
const ParseCase parseCases[] = {
    {{}, CommandLine::Play, false, false, ""},
    {{"--window"}, CommandLine::Play, true, false, ""},
    {{"--fullscreen"}, CommandLine::Play, false, true, ""},
    {{"--window", "--fullscreen"}, CommandLine::Play, false, true, ""},
    {{"--fullscreen", "--window"}, CommandLine::Play, true, false, ""},
    {{"--window", "--window"}, CommandLine::Play, true, false, ""},
    {{"--"}, CommandLine::Play, false, false, ""},
    {{"--window", "--"}, CommandLine::Play, true, false, ""},
    {{"--help"}, CommandLine::Help, false, false, ""},
    {{"-h"}, CommandLine::Help, false, false, ""},
    {{"--version"}, CommandLine::Version, false, false, ""},
    // The first help, version or mistake decides.
    {{"--window", "--help"}, CommandLine::Help, true, false, ""},
    {{"--help", "--bogus"}, CommandLine::Help, false, false, ""},
    {{"--version", "--help"}, CommandLine::Version, false, false, ""},
    {{"--bogus", "--help"}, CommandLine::Mistake, false, false, "unrecognised option '--bogus'"},
    {{"--help=yes"}, CommandLine::Mistake, false, false, "unrecognised option '--help=yes'"},
    {{"--Window"}, CommandLine::Mistake, false, false, "unrecognised option '--Window'"},
    {{"--win"}, CommandLine::Mistake, false, false, "unrecognised option '--win'"},
    {{"-hv"}, CommandLine::Mistake, false, false, "unrecognised option '-hv'"},
    {{"-v"}, CommandLine::Mistake, false, false, "unrecognised option '-v'"},
    {{"-"}, CommandLine::Mistake, false, false, "unexpected argument '-'"},
    {{""}, CommandLine::Mistake, false, false, "unexpected argument ''"},
    {{"stage3"}, CommandLine::Mistake, false, false, "unexpected argument 'stage3'"},
    {{"--window", "stage3"}, CommandLine::Mistake, false, false, "unexpected argument 'stage3'"},
    {{"--", "--help"}, CommandLine::Mistake, false, false, "unexpected argument '--help'"},
    {{"--replay", "best.nfr"}, CommandLine::Play, false, false, "", "best.nfr"},
    {{"--window", "--replay=my run.nfr"}, CommandLine::Play, true, false, "", "my run.nfr"},
    {{"--replay", "-"}, CommandLine::Play, false, false, "", "-"},
    {{"--replay"}, CommandLine::Mistake, false, false, "option '--replay' needs a file"},
    {{"--replay="}, CommandLine::Mistake, false, false, "option '--replay' needs a file"},
    {{"--replayed"}, CommandLine::Mistake, false, false, "unrecognised option '--replayed'"},
    // After --verify-replay every argument that is no option is a file.
    {{"--verify-replay", "a.nfr"}, CommandLine::VerifyReplay, false, false, "", "", {"a.nfr"}},
    {{"--verify-replay", "a.nfr", "b.nfr", "--max-seconds", "2.5", "c.nfr"}, CommandLine::VerifyReplay, false, false,
     "", "", {"a.nfr", "b.nfr", "c.nfr"}, 2.5},
    {{"--max-seconds=10", "--verify-replay", "--", "-odd.nfr"}, CommandLine::VerifyReplay, false, false, "", "",
     {"-odd.nfr"}, 10},
    {{"a.nfr", "--verify-replay"}, CommandLine::Mistake, false, false, "unexpected argument 'a.nfr'"},
    {{"--verify-replay"}, CommandLine::Mistake, false, false, "option '--verify-replay' needs a file"},
    {{"--verify-replay", "a.nfr", "--replay", "b.nfr"}, CommandLine::Mistake, false, false,
     "options '--replay' and '--verify-replay' do not go together"},
    // A replay's frames, written headless.
    {{"--replay", "a.nfr", "--frames-to", "shots"}, CommandLine::ReplayFrames, false, false, "", "a.nfr", {}, 0, "shots"},
    {{"--frames-every=50", "--frames-to=out", "--replay=a.nfr"}, CommandLine::ReplayFrames, false, false, "", "a.nfr",
     {}, 0, "out", 50},
    {{"--frames-to", "shots"}, CommandLine::Mistake, false, false, "option '--frames-to' goes with '--replay'"},
    {{"--replay", "a.nfr", "--frames-every", "5"}, CommandLine::Mistake, false, false,
     "option '--frames-every' goes with '--frames-to'"},
    {{"--replay", "a.nfr", "--frames-to"}, CommandLine::Mistake, false, false, "option '--frames-to' needs a folder"},
    {{"--replay", "a.nfr", "--frames-to", "o", "--frames-every", "0"}, CommandLine::Mistake, false, false,
     "option '--frames-every' needs a number of frames from 1 to 1000000, not '0'"},
    {{"--replay", "a.nfr", "--frames-to", "o", "--frames-every", "3x"}, CommandLine::Mistake, false, false,
     "option '--frames-every' needs a number of frames from 1 to 1000000, not '3x'"},
    {{"--replay", "a.nfr", "--frames-drawn=2", "--frames-to", "o"}, CommandLine::ReplayFrames, false, false, "",
     "a.nfr", {}, 0, "o", 300, 2},
    {{"--replay", "a.nfr", "--frames-drawn", "2"}, CommandLine::Mistake, false, false,
     "option '--frames-drawn' goes with '--frames-to'"},
    {{"--verify-replay", "a.nfr", "--frames-to", "o"}, CommandLine::Mistake, false, false,
     "option '--frames-to' goes with '--replay'"},
    {{"--max-seconds", "5"}, CommandLine::Mistake, false, false, "option '--max-seconds' goes with '--verify-replay'"},
    {{"--verify-replay", "a.nfr", "--max-seconds", "0"}, CommandLine::Mistake, false, false,
     "option '--max-seconds' needs a number of seconds above 0, not '0'"},
    {{"--verify-replay", "a.nfr", "--max-seconds", "nan"}, CommandLine::Mistake, false, false,
     "option '--max-seconds' needs a number of seconds above 0, not 'nan'"},
    {{"--verify-replay", "a.nfr", "--max-seconds=5s"}, CommandLine::Mistake, false, false,
     "option '--max-seconds' needs a number of seconds above 0, not '5s'"},
    {{"--verify-replay", "a.nfr", "--max-seconds"}, CommandLine::Mistake, false, false,
     "option '--max-seconds' needs a number of seconds"},
};

TEST(CommandLineTest, ArgumentsAskForWhatTheySay) {
    for (const ParseCase& c : parseCases) {
        std::string shown;
        // Each argument is shown in angle brackets, so an empty argument shows as "<>" and one
        // with a space stays visibly whole in the failure trace.
        for (const char* argument : c.arguments) shown += std::string(" <") + argument + ">";
        SCOPED_TRACE("ninefold" + shown);
        const CommandLine result = parse(c.arguments);
        EXPECT_EQ(result.action, c.action);
        // For a Mistake only the message is compared; the other fields may hold whatever the
        // parser had reached.
        if (c.action == CommandLine::Mistake) {
            EXPECT_EQ(result.mistake, c.mistake);
            continue;
        }
        EXPECT_EQ(result.window, c.window);
        EXPECT_EQ(result.fullScreen, c.fullScreen);
        // Any result that is not a Mistake must carry an empty message, so a message cannot hide
        // behind a successful action.
        EXPECT_EQ(result.mistake, "");
        EXPECT_EQ(result.replay, c.replay);
        EXPECT_EQ(result.verify, c.verify);
        EXPECT_EQ(result.maxSeconds, c.maxSeconds);
        EXPECT_EQ(result.framesTo, c.framesTo);
        EXPECT_EQ(result.framesEvery, c.framesEvery);
        EXPECT_EQ(result.framesDrawn, c.framesDrawn);
    }
}

// The words of a text that look like options: "-h", "--window".
std::vector<std::string> optionsIn(const std::string& text) {
    std::vector<std::string> options;
    std::string word;
    // The loop runs one step past the end and treats that step as a space, so a word that ends the
    // text is still flushed.
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
            word += c;
            continue;
        }
        // rfind(x, 0) == 0 is a starts-with test. "--" is tried first, so "--window" counts 2
        // dashes, not 1.
        const size_t dashes = word.rfind("--", 0) == 0 ? 2 : word.rfind("-", 0) == 0 ? 1 : 0;
        // A letter must follow the dashes. "-h" is kept (1 dash, then 'h'), while "--" alone, "-5"
        // and "a-b" are dropped. Because '-' is a word character, "--frames-to" is kept whole.
        if (dashes && word.size() > dashes && std::isalpha(static_cast<unsigned char>(word[dashes]))) {
            options.push_back(word);
        }
        word.clear();
    }
    return options;
}

// Words are runs of letters and digits only, so "F11." gives "F11" and never "F1". "Save/Save.zrd"
// splits into "Save", "Save" and "zrd".
std::vector<std::string> wordsIn(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Every option the game takes is in its help, and every option the help
// shows is taken; the keys a player needs and the folders the game writes.
TEST(CommandLineTest, HelpShowsEveryOptionEveryKeyAndWhereThingsAreKept) {
    const std::string help = helpText();
    // The help is checked both ways: each option it shows must parse, and each option the parser
    // takes must be shown.
    const std::vector<std::string> shown = optionsIn(help);
    EXPECT_FALSE(shown.empty());
    // What each option needs beside it to be whole.
    auto whole = [](const std::string& name) -> std::vector<const char*> {
        // The returned pointers point into `name`, a reference into `shown`, so they stay valid
        // for the parse call that uses them at once.
        if (name == "--replay" || name == "--verify-replay") return {name.c_str(), "run.nfr"};
        // Each option gets the companions the parser demands, e.g. --max-seconds needs
        // --verify-replay and a file. So a Mistake here can only mean the help shows an option
        // that is not taken at all.
        if (name == "--max-seconds") return {"--verify-replay", "run.nfr", name.c_str(), "5"};
        if (name == "--frames-to") return {"--replay", "run.nfr", name.c_str(), "shots"};
        if (name == "--frames-every" || name == "--frames-drawn")
            return {"--replay", "run.nfr", "--frames-to", "shots", name.c_str(), "5"};
        return {name.c_str()};
    };
    for (const std::string& name : shown) EXPECT_NE(parse(whole(name)).action, CommandLine::Mistake) << name;
    // This list is kept by hand. A new option added to the parser must be added here too, or its
    // absence from the help goes unnoticed.
    for (const char* name :
         {"--window", "--fullscreen", "--replay", "--frames-to", "--frames-every", "--frames-drawn", "--verify-replay",
          "--max-seconds", "--help", "-h", "--version"}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << name;
    }
    // The places are checked as plain substrings, so "Replays/" matches anywhere in a longer path.
    for (const char* place :
         {"Save/Save.zrd", "Replays/", "Screenshots/", "settings.ini", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        EXPECT_NE(help.find(place), std::string::npos) << place;
    }
    // Every key a player has to know, each as a word of its own ("F1" inside "F11" does not count).
    const std::vector<std::string> words = wordsIn(help);
    for (const char* key : {"P", "F1", "F11", "F12", "J", "Escape", "Enter"}) {
        EXPECT_NE(std::find(words.begin(), words.end(), key), words.end()) << key;
    }
    // rfind with position 0 can only match at the start, so this holds only when the help text
    // begins with the usage text exactly.
    EXPECT_EQ(help.rfind(usageText(), 0), 0u) << "the help starts with the usage";
}

TEST(CommandLineTest, VersionIsTheNameAndThreeNumbers) {
    const std::string version = versionText();
    // "ninefold " is 9 characters, which is why the digit scan below starts at index 9.
    ASSERT_EQ(version.rfind("ninefold ", 0), 0u) << version;
    int dots = 0;
    bool digitLast = false;
    // The scan stops before the last character, which must be the newline. Tracing "ninefold
    // 1.10.0\n": the characters '1', '.', '1', '0', '.' and '0' give 2 dots with a digit last.
    // "1..2" fails because its second dot follows a dot and falls to the digit check.
    for (size_t i = 9; i + 1 < version.size(); ++i) {
        const char c = version[i];
        if (c == '.' && digitLast) ++dots;
        else EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << version;
        digitLast = c != '.';
    }
    EXPECT_EQ(dots, 2) << version;
    EXPECT_TRUE(digitLast) << version;
    EXPECT_EQ(version.back(), '\n');
}

// The file is rewound first because the answer was just written through the same stream, leaving
// its position at the end.
std::string contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    return text;
}

TEST(CommandLineTest, AnswersGoWhereTheyBelongWithTheirExitCodes) {
    // A mistake prints "ninefold: " and the message, then the usage, then this hint, all on
    // standard error.
    const std::string mistakeEnd = usageText() + "Try 'ninefold --help' for more.\n";
    const struct {
        const char* argument;
        int exitCode;
        std::string out, err;
    } cases[] = {
        {"--help", 0, helpText(), ""},
        {"-h", 0, helpText(), ""},
        {"--version", 0, versionText(), ""},
        {"--bogus", 2, "", "ninefold: unrecognised option '--bogus'\n" + mistakeEnd},
        {"level9", 2, "", "ninefold: unexpected argument 'level9'\n" + mistakeEnd},
    };
    // Each case gets its own pair of temporary files, so standard output and standard error are
    // compared apart. Help and version must leave standard error empty, and a mistake must leave
    // standard output empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(out && err);
        EXPECT_EQ(answerCommandLine(parse({c.argument}), out, err), c.exitCode);
        std::fflush(err);
        EXPECT_EQ(contents(out), c.out);
        EXPECT_EQ(contents(err), c.err);
        std::fclose(out);
        std::fclose(err);
    }
}

// On Linux every write to /dev/full fails with ENOSPC. The answer must then end with exit code 1
// and report the system's error text on the error stream.
TEST(CommandLineTest, AnAnswerThatCannotBeWrittenFails) {
    for (const char* argument : {"--help", "--version"}) {
        SCOPED_TRACE(argument);
        // This is opened afresh each round so no failed state carries over from the previous
        // argument.
        std::FILE* full = std::fopen("/dev/full", "w");
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(full && err);
        EXPECT_EQ(answerCommandLine(parse({argument}), full, err), 1);
        std::fflush(err);
        EXPECT_NE(contents(err).find("ninefold: cannot write the answer: No space left on device"),
                  std::string::npos);
        std::fclose(full);
        std::fclose(err);
    }
}

// Answering never touches SDL: no window flashes up, and it works where
// there is no display at all.
TEST(CommandLineTest, AnsweringOpensNoWindow) {
    // These go through runProgram, the whole start-up path, rather than answerCommandLine, so SDL
    // would be caught if start-up touched it before answering.
    const struct {
        const char* argument;
        int exitCode;
    } cases[] = {{"--help", 0}, {"-h", 0}, {"--version", 0}, {"--bogus", 2}, {"extra", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // runProgram takes char* arguments, so the name sits in a writable array and the argument
        // is copied into a std::string whose data() is not const. argv ends in nullptr while argc
        // stays 2.
        char program[] = "ninefold";
        std::string argument = c.argument;
        char* argv[] = {program, argument.data(), nullptr};
        // The output is captured only to keep the test log quiet; the text is thrown away, as the
        // test above already checks it.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = runProgram(2, argv);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.exitCode);
        // SDL_WasInit returning 0 means no SDL subsystem was started. A null video surface means
        // no video mode, and so no window, was ever set.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
        EXPECT_EQ(SDL_GetVideoSurface(), nullptr);
    }
}

}  // namespace
