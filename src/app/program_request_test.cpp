// The trevalo command line read into a request: what goes with what, the answers in the
// catalogue's own terms, and the one line for each command line that is wrong.
#include "app/program_request.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "squadron/catalogue.hpp"
#include "squadron/squadrons.hpp"

namespace trevalo {
namespace {

// Builds a real argv for read_program_request: the program name first, then pointers into the
// words' own buffers, then the closing null pointer that argv conventionally carries. argc counts
// the words but not the null. The vector is taken by value, so the pointers stay valid and
// writable for the whole call. Example: {"--list"} gives argc 2 and argv "trevalo", "--list",
// null.
ReadRequest read(std::vector<std::string> words) {
    words.insert(words.begin(), "trevalo");
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return read_program_request(static_cast<int>(words.size()), argv.data());
}

// The request in one line: job, folders, mode or unit, answers, start, dry run.
std::string summary(const ProgramRequest& request) {
    // Indexed by the job's underlying value, so this list must keep ProgramJob's order: Run is 0
    // and Version is 5.
    constexpr const char* jobs[] = {"run", "list", "check", "restore", "help", "version"};
    std::string text = jobs[static_cast<int>(request.job)];
    for (const std::string& directory : request.directories) {
        text += " in " + directory;
    }
    const RunRequest& run = request.run;
    // Any mode other than OpenDaytime prints as night.
    if (run.open_mode) {
        text += run.open_mode == LaunchVariant::OpenDaytime ? " open day" : " open night";
    }
    if (run.squadron != nullptr) {
        text += " unit " + std::string(run.squadron->code());
    }
    if (run.answers.phase) {
        text += " phase " + std::to_string(*run.answers.phase);
    }
    if (run.answers.start_mode) {
        text += run.answers.start_mode == StartMode::Day ? " by day" : " by night";
    }
    // Only leaving the start to the caller shows; any other game_start adds nothing.
    if (run.game_start == GameStart::LeaveToCaller) {
        text += " no launch";
    }
    if (request.dry_run) {
        text += " dry";
    }
    return text;
}

// Each case pairs a command line, without the program name, with the summary it must be read as.
// An empty error is checked in every case too, so a command line that fails to read shows both
// mismatches. The cases pin down several rules: an abbreviation ("--vers" is --version), any
// letter case in the open mode and in unit codes, and -C standing before or after the job.
TEST(ProgramRequestTest, ReadsWhatTheCommandLineAsks) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "run"},
        {{"--open", "day"}, "run open day"},
        {{"--open=NIGHT"}, "run open night"},
        // The code in any letters, in the catalogue's spelling; "1" is No.1 Squadron.
        {{"--squadron", "jg52", "--phase", "3"}, "run unit JG52 phase 3"},
        {{"--squadron", "1"}, "run unit 1"},
        {{"--squadron=ii8", "--phase=1"}, "run unit II8 phase 1"},
        {{"--squadron", "stg2"}, "run unit STG2"},
        // A unit that asks day or night when set up takes either answer.
        {{"--squadron", "110", "--night"}, "run unit 110 by night"},
        {{"--day", "--squadron", "103", "--phase", "2"}, "run unit 103 phase 2 by day"},
        {{"--squadron", "19", "--no-launch"}, "run unit 19 no launch"},
        {{"--open", "day", "--no-launch", "--dry-run"}, "run open day no launch dry"},
        {{"--dry-run"}, "run dry"},
        {{"--no-launch"}, "run no launch"},
        // -C goes with everything, each folder taken from the one before.
        {{"-C", "KOV/TREVALO", "--squadron", "JG52"}, "run in KOV/TREVALO unit JG52"},
        {{"-C", "KOV", "--directory=TREVALO", "--check"}, "check in KOV in TREVALO"},
        {{"-CKOV", "--restore", "--dry-run"}, "restore in KOV dry"},
        {{"--list", "-C", "x"}, "list in x"},
        {{"--list"}, "list"},
        {{"--help"}, "help"},
        {{"-h", "-C", "x"}, "help in x"},
        {{"--vers"}, "version"},
    };
    for (const auto& [words, expected] : cases) {
        const ReadRequest result = read(words);
        // PrintToString puts the failing command line in the message, since every case shares
        // these two checks.
        EXPECT_EQ(result.error, "") << ::testing::PrintToString(words);
        EXPECT_EQ(summary(result.request), expected) << ::testing::PrintToString(words);
    }
}

// Only the error text is compared, word for word; what the request holds beside it is left
// unchecked. An ambiguous prefix lists every option it could begin. A unit with one fixed time of
// day names itself and that time.
TEST(ProgramRequestTest, EveryOtherCommandLineIsOneLine) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--check", "--restore"}, "--check and --restore go one at a time"},
        {{"--list", "--help"}, "--help and --list go one at a time"},
        {{"--list", "--squadron", "19"}, "--list and --squadron do not go together"},
        {{"--check", "--dry-run"}, "--check and --dry-run do not go together"},
        {{"--restore", "--no-launch"}, "--restore and --no-launch do not go together"},
        {{"--version", "--open", "day"}, "--version and --open do not go together"},
        {{"--open", "day", "--squadron", "19"}, "--open and --squadron do not go together"},
        {{"--squadron", "110", "--day", "--night"}, "--day and --night do not go together"},
        {{"--phase", "2"}, "--phase needs --squadron"},
        {{"--open", "day", "--night"}, "--night needs --squadron"},
        {{"--squadron", "19", "--squadron", "17"}, "--squadron is given twice"},
        {{"--squadron", "19", "--phase", "1", "--phase", "2"}, "--phase is given twice"},
        {{"--open", "dusk"}, "--open takes day or night, not 'dusk'"},
        {{"--squadron", "JG53"}, "no unit has the code 'JG53' (trevalo --list shows them)"},
        {{"--squadron", "GC8ii"}, "no unit has the code 'GC8ii' (trevalo --list shows them)"},
        {{"--squadron", ""}, "no unit has the code '' (trevalo --list shows them)"},
        {{"--squadron", "19", "--phase", "4"}, "--phase takes 1, 2 or 3, not '4'"},
        {{"--squadron", "19", "--phase", "0"}, "--phase takes 1, 2 or 3, not '0'"},
        {{"--squadron", "19", "--phase", "2.0"}, "--phase takes 1, 2 or 3, not '2.0'"},
        {{"--squadron", "19", "--phase", "02"}, "--phase takes 1, 2 or 3, not '02'"},
        // A unit that never asks refuses the answer: it always flies as its row says.
        {{"--squadron", "jg52", "--night"},
         "--night: II./JG52 Bf109E-1 (JG52) never asks day or night; it always flies by day"},
        {{"--squadron", "37", "--day"},
         "--day: No.37 Squadron Wellington mkIa (37) never asks day or night; it always flies by "
         "night"},
        {{"--squadron"}, "option '--squadron' needs a value"},
        {{"-C"}, "option '-C' needs a value"},
        {{"--d"}, "option '--d' is ambiguous: --directory, --day, --dry-run"},
        {{"--no-launch=yes"}, "option '--no-launch' takes no value"},
        {{"KOV"}, "unexpected argument 'KOV'"},
    };
    for (const auto& [words, expected] : cases) {
        EXPECT_EQ(read(words).error, expected) << ::testing::PrintToString(words);
    }
}

// Every option stands in --help, in the manual page and in the shell completion.
TEST(ProgramRequestTest, EveryOptionIsDocumentedAndCompleted) {
    // Reads a whole file of the source tree under TREVALO_SOURCE_DIR into a string; a file that
    // cannot be opened gives an empty string.
    const auto read_file = [](const char* relative) {
        std::ifstream stream(std::string(TREVALO_SOURCE_DIR) + "/" + relative);
        return std::string(std::istreambuf_iterator<char>(stream),
                           std::istreambuf_iterator<char>());
    };
    const std::string manual = read_file("man/trevalo.6");
    const std::string completion = read_file("completion/trevalo");
    // Stops here when a file is missing or empty, rather than letting every search below fail on
    // its own for each option.
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(completion.empty());
    // Each long name, with its two leading dashes, must be found in the usage text, the manual and
    // the completion script.
    for (const std::string_view name : option_names()) {
        const std::string option = "--" + std::string(name);
        EXPECT_NE(usage_text().find(option), std::string_view::npos) << option;
        // roff writes a dash as "\-".
        std::string in_roff;
        // Example: "--day" becomes "\-\-day" before the manual is searched.
        for (const char letter : option) {
            in_roff += letter == '-' ? std::string("\\-") : std::string(1, letter);
        }
        EXPECT_NE(manual.find(in_roff), std::string::npos) << option;
        EXPECT_NE(completion.find(option), std::string::npos) << option;
    }
    // Each unit's code must appear in the manual as a bold word: either followed by a comma on a
    // .BR line, or alone on a .B line that ends there. Any other spelling of the code fails the
    // test.
    for (const Squadron& unit : squadron_catalogue()) {
        const std::string code(unit.code());
        EXPECT_TRUE(manual.find(".BR " + code + " ,") != std::string::npos ||
                    manual.find(".B " + code + "\n") != std::string::npos)
            << code;
    }
}

}  // namespace
}  // namespace trevalo
