// The command line: every number refused outside its range with the range said in words
// (exit status 2), and accepted inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/Options.h"

namespace {

// Runs the command line parser in-process and checks its result, its error text and the options it
// filled in. Each test hands its arguments to one helper, which builds an argv, captures stderr
// around the call and returns all three outcomes together. The refusals are a table of cases run
// through one parameterised test, while the accepted values and the defaults have tests of their
// own.
struct Parsed {
    // Empty when the arguments were accepted; a refusal carries the exit status, 2.
    std::optional<int> code;
    std::string stderrText;
    Options options;
};

Parsed Parse(std::vector<std::string> args) {
    // The program name takes argv[0], so callers pass only the real arguments.
    args.insert(args.begin(), "twofloors");
    std::vector<char*> argv;
    // These pointers reach into the strings of `args`, so `args` must not grow or change after
    // this loop.
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    // Capturing starts just before the call and ends right after it, so the text is this call's
    // alone and a test may parse twice.
    testing::internal::CaptureStderr();
    p.code = ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options);
    p.stderrText = testing::internal::GetCapturedStderr();
    return p;
}

struct Refused {
    const char* name;
    std::vector<std::string> args;
    const char* message;  ///< the start of the error line
};
// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name instead
// of its raw bytes.
void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

class RefusedOption : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedOption, EndsWithStatus2AndSaysTheRange) {
    const Parsed p = Parse(GetParam().args);
    EXPECT_EQ(p.code, 2);
    // rfind from position 0 can match only at the very start, so this is a prefix test: nothing
    // may be printed before the message.
    EXPECT_EQ(p.stderrText.rfind(GetParam().message, 0), 0u) << p.stderrText;
    // The error must quote the refused value, taken from the last argument, so a new case has to
    // put its bad value last: {"--frames", "0"} looks for (got "0".
    EXPECT_NE(p.stderrText.find("(got \"" + GetParam().args.back() + "\""), std::string::npos) << p.stderrText;
}

// These are compared as prefixes with what the parser prints, so a change of wording or of a limit
// there must be made here too.
const char* const kFrames = "--frames must be a whole number of at least 1";
const char* const kSeconds = "--seconds must be a number of seconds above 0 and at most 604800";
const char* const kFrameTime = "--frame-time must be a number of seconds from 0.001 to 1";
const char* const kFixedStep = "--fixed-step must be a number of seconds from 0.001 to 1";
const char* const kSize = "--size must be WxH with each side a whole number from 64 to 16384";
const char* const kSafeArea = "--safe-area must be L,T,R,B: four numbers of points, each from 0 to 2000";
const char* const kSeed = "--seed must be a whole number from 0 to 4294967295";

// Several cases sit just past a limit: 0.000999 under 0.001, 63 under 64, 2001 over 2000,
// 4294967296 over 4294967295. The names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedOption,
    ::testing::Values(Refused{"FramesZero", {"--frames", "0"}, kFrames}, Refused{"FramesNegative", {"--frames", "-1"}, kFrames},
                      Refused{"FramesWord", {"--frames", "abc"}, kFrames}, Refused{"FramesFraction", {"--frames", "1.5"}, kFrames},
                      Refused{"FramesBeyondTheType", {"--frames", "99999999999999999999"}, kFrames},
                      Refused{"SecondsNaN", {"--seconds", "nan"}, kSeconds}, Refused{"SecondsInfinite", {"--seconds", "inf"}, kSeconds},
                      Refused{"SecondsZero", {"--seconds", "0"}, kSeconds}, Refused{"SecondsBeyondAWeek", {"--seconds", "1e300"}, kSeconds},
                      Refused{"FrameTimeNaN", {"--frame-time", "nan"}, kFrameTime},
                      Refused{"FrameTimeNegative", {"--frame-time", "-0.1"}, kFrameTime},
                      Refused{"FrameTimeSoShortThatTimeNeverPasses", {"--frame-time", "1e-300"}, kFrameTime},
                      Refused{"FrameTimeBelowAMillisecond", {"--frame-time", "0.000999"}, kFrameTime},
                      Refused{"FixedStepTiny", {"--fixed-step", "1e-30"}, kFixedStep},
                      Refused{"FixedStepNano", {"--fixed-step", "1e-9"}, kFixedStep},
                      Refused{"FixedStepTooLong", {"--fixed-step", "2"}, kFixedStep},
                      Refused{"SizeTooLarge", {"--size", "99999x99999"}, kSize}, Refused{"SizeTooSmall", {"--size", "63x720"}, kSize},
                      Refused{"SizeNoHeight", {"--size", "1280x"}, kSize}, Refused{"SeedNegative", {"--seed", "-1"}, kSeed},
                      Refused{"SeedBeyondUnsigned", {"--seed", "4294967296"}, kSeed},
                      Refused{"SafeAreaThreeNumbers", {"--safe-area", "10,0,10"}, kSafeArea},
                      Refused{"SafeAreaFiveNumbers", {"--safe-area", "10,0,10,0,5"}, kSafeArea},
                      Refused{"SafeAreaNegative", {"--safe-area", "-1,0,0,0"}, kSafeArea},
                      Refused{"SafeAreaNaN", {"--safe-area", "0,nan,0,0"}, kSafeArea},
                      Refused{"SafeAreaTooLarge", {"--safe-area", "0,0,2001,0"}, kSafeArea},
                      Refused{"SafeAreaEmptyPart", {"--safe-area", "0,,0,0"}, kSafeArea}),
    [](const auto& info) { return std::string(info.param.name); });

// Most values stand exactly on a limit, which shows the ranges include their ends: width 64 is the
// smallest side and height 16384 the largest.
TEST(Options, ValuesInsideTheirRangesAreTaken) {
    const Parsed p = Parse({"--frames", "1", "--seconds", "604800", "--frame-time", "1", "--fixed-step", "0.001", "--size",
                            "64x16384", "--seed", "4294967295"});
    EXPECT_EQ(p.code, std::nullopt) << p.stderrText;
    EXPECT_EQ(p.options.frames, 1);
    EXPECT_EQ(p.options.seconds, 604800.0);
    EXPECT_EQ(p.options.frameTime, 1.0);
    // 0.001 has no exact binary form, so this allows a few units of rounding; the 1.0 above is
    // exact.
    EXPECT_FLOAT_EQ(p.options.fixedStep, 0.001f);
    EXPECT_EQ(p.options.width, 64);
    EXPECT_EQ(p.options.height, 16384);
    EXPECT_EQ(p.options.seed, 4294967295u);
}

TEST(Options, SafeAreaInsetsAreReadInPointsLeftTopRightBottom) {
    const Parsed p = Parse({"--safe-area", "132,0,2000,62.5"});
    EXPECT_EQ(p.code, std::nullopt) << p.stderrText;
    EXPECT_EQ(p.options.safeArea, (tf::SafeAreaInsets{132, 0, 2000, 62.5f}));
    EXPECT_EQ(Parse({}).options.safeArea, tf::SafeAreaInsets{}) << "none given: the whole window is safe";
}

TEST(Options, DefaultsStandWhenNothingIsGiven) {
    const Parsed p = Parse({});
    EXPECT_EQ(p.code, std::nullopt);
    // Staying empty keeps "not given" distinct from any number a user could pass.
    EXPECT_EQ(p.options.frames, std::nullopt);
    EXPECT_EQ(p.options.seconds, std::nullopt);
    EXPECT_FLOAT_EQ(p.options.fixedStep, 0.02f);
    EXPECT_EQ(p.options.width, 1280);
}

}  // namespace
