// The UTF-8 check strings go through on the way in: ASCII is taken a word at
// a time, so a bad byte must be found at every position of every length.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Codec/Utf8.h"

namespace {

struct Utf8Case {
    std::string name;
    std::string insert;  // put into a run of ASCII at every position
    bool valid;
};

const std::vector<Utf8Case>& Utf8Cases() {
    static const std::vector<Utf8Case> cases = {
        {"Ascii", "a", true},
        {"TwoBytes", "\xc3\xa9", true},
        {"ThreeBytes", "\xe7\x8e\xa9", true},
        {"FourBytes", "\xf0\x9f\x98\x80", true},
        {"IdeographicSpace", "\xe3\x80\x80", true},
        {"Nul", std::string(1, '\0'), true},
        {"ByteFF", "\xff", false},
        {"Byte80", "\x80", false},
        {"LoneLead", "\xc3", false},
        {"Overlong", "\xc0\x80", false},
        {"OverlongThree", "\xe0\x80\x80", false},
        {"Surrogate", "\xed\xa0\x80", false},
        {"BeyondU10FFFF", "\xf4\x90\x80\x80", false},
        {"ThreeBytesCut", "\xe7\x8e", false},
    };
    return cases;
}

TEST(Utf8, EveryCaseAtEveryPositionOfEveryLength) {
    for (const Utf8Case& c : Utf8Cases()) {
        for (std::size_t length = 0; length <= 40; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                std::string text(length, 'x');
                text.insert(at, c.insert);
                EXPECT_EQ(nrbf::IsValidUtf8(text), c.valid) << c.name << " at " << at << " of " << length;
            }
        }
    }
}

TEST(Utf8, PlainAsciiOfEveryLengthIsValid) {
    for (std::size_t length = 0; length <= 70; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(i % 128));
        EXPECT_TRUE(nrbf::IsValidUtf8(text)) << length;
    }
}

// A sequence cut by the end of the text, after ASCII that fills whole words.
TEST(Utf8, SequenceCutByTheEnd) {
    for (std::size_t length = 0; length <= 24; ++length) {
        EXPECT_FALSE(nrbf::IsValidUtf8(std::string(length, 'x') + "\xf0\x9f\x98")) << length;
        EXPECT_TRUE(nrbf::IsValidUtf8(std::string(length, 'x') + "\xf0\x9f\x98\x80")) << length;
    }
}

}  // namespace
