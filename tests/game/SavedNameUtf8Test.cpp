// A name typed into an input field is saved and read back: the interface's decoder and the
// save codec's check agree on what is well-formed UTF-8, and the codec's repair keeps what the
// decoder reads.
#include <gtest/gtest.h>

#include <string>

#include "Codec/Utf8.h"
#include "Platform/UI/Utf8.h"
#include "support/Utf8Cases.h"

namespace game_test {
namespace {

using tf::test::Utf8Row;

class SavedNameUtf8Test : public ::testing::TestWithParam<Utf8Row> {};

TEST_P(SavedNameUtf8Test, DecoderAndSaveCheckAgree) {
    const Utf8Row& row = GetParam();
    const std::u32string decoded = tf::test::DecodeUtf8(row.bytes);
    const bool wellFormed = decoded.find(U'\uFFFD') == std::u32string::npos;
    EXPECT_EQ(nrbf::IsValidUtf8(row.bytes), wellFormed);
    // Encoded again, what the decoder read is what the codec's repair makes of the bytes.
    std::string encoded;
    for (const char32_t cp : decoded) tf::utf8::Append(encoded, cp);
    EXPECT_EQ(nrbf::RepairUtf8(row.bytes), encoded);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedNameUtf8Test, ::testing::ValuesIn(tf::test::Utf8Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
