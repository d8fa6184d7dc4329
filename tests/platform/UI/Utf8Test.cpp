// The interface's text decoder turns every ill-formed byte into one U+FFFD, counts code points
// as it steps, steps back over damaged text the way it steps forward, and writes only what
// UTF-8 can carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/Utf8.h"
#include "support/Utf8Cases.h"

namespace tf::test {
namespace {

class Utf8DecoderTest : public ::testing::TestWithParam<Utf8Row> {};

TEST_P(Utf8DecoderTest, EveryIllFormedByteIsOneReplacement) {
    const Utf8Row& row = GetParam();
    EXPECT_EQ(DecodeUtf8(row.bytes), row.decoded);
    EXPECT_EQ(tf::utf8::Length(row.bytes), row.decoded.size());
}

// Stepping back from the end visits the same code point boundaries as stepping forward.
TEST_P(Utf8DecoderTest, PreviousRetracesNext) {
    const std::string& s = GetParam().bytes;
    std::vector<size_t> forward{0};
    for (size_t i = 0; i < s.size();) {
        tf::utf8::Next(s, i);
        forward.push_back(i);
    }
    std::vector<size_t> backward{s.size()};
    for (size_t i = s.size(); i > 0;) backward.insert(backward.begin(), i = tf::utf8::Previous(s, i));
    EXPECT_EQ(backward, forward);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8DecoderTest, ::testing::ValuesIn(Utf8Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Append, ReplacesWhatUtf8CannotCarry) {
    std::string out;
    tf::utf8::Append(out, 0xD800);
    tf::utf8::Append(out, 0x110000);
    tf::utf8::Append(out, U'\u73a9');
    EXPECT_EQ(out, "\xef\xbf\xbd\xef\xbf\xbd\xe7\x8e\xa9");
}

}  // namespace
}  // namespace tf::test
