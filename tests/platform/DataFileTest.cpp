// Data files are read only when they are regular files within the size limit of their kind,
// never blocking on a FIFO nor reading a device; their JSON is read with a nesting limit and
// no key written twice. Every refusal says why in words.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "Platform/DataFile.h"
#include "Platform/DataJson.h"
#include "support/TempFolder.h"

namespace tf::test {
namespace {

// Tests which paths the data file readers accept, how a refusal is worded, and where ParseJsonData
// stops on text it will not take. The file cases are rows whose function builds a path inside a
// fresh temporary folder; one test body reads that path, then checks that DataFileProblem gives
// the same verdict. The JSON tests mostly go through ErrorOf, which turns the thrown error into a
// value whose reason, line, place and partial result can be compared.
constexpr DataKind kTiny{"tiny file", 16};

// --- what is opened ---

struct FileCase {
    const char* name;
    // A function rather than a finished path, because the rows are built at registration, before
    // the temporary folder of their case exists.
    std::function<std::string(const TempFolder&)> make;  ///< makes the file, returns its path
    const char* reason;                                    ///< empty: it reads
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class DataFileKindsTest : public ::testing::TestWithParam<FileCase> {
protected:
    TempFolder temp;
};

TEST_P(DataFileKindsTest, ReadsOnlyRegularFilesWithinTheLimitAndSaysWhyNot) {
    const std::string path = GetParam().make(temp);
    std::string why;
    const auto text = ReadDataFile(path, kTiny, &why);  // a FIFO must not block here
    // An empty reason selects the branch that expects the text back; otherwise the reason must
    // occur somewhere in `why`, so a row may give just a part of it.
    const std::string expected = GetParam().reason;
    if (expected.empty()) {
        ASSERT_TRUE(text) << why;
        EXPECT_EQ(*text, "sixteen bytes ok");
    } else {
        EXPECT_FALSE(text);
        EXPECT_NE(why.find(expected), std::string::npos) << why;
    }
    // The look-only check agrees with the read.
    const std::string problem = DataFileProblem(path, kTiny);
    EXPECT_EQ(problem.empty(), expected.empty()) << problem;
    if (!expected.empty()) {
        EXPECT_NE(problem.find(expected), std::string::npos) << problem;
    }
}

// Nothing opens the writing end, so a plain blocking open for reading would wait here for good and
// hang the test.
std::string Fifo(const TempFolder& t) {
    const std::string p = t / "pipe";
    EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
    return p;
}
// The target is not checked when the link is made, so a link may name itself, which is how the
// looping case is built.
std::string SymlinkTo(const TempFolder& t, const std::string& to) {
    const std::string p = t / "link";
    std::filesystem::create_symlink(to, p);
    return p;
}

// The first and third rows sit on the two sides of kTiny's limit: 16 bytes are read, 17 are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DataFileKindsTest,
    ::testing::Values(
        FileCase{"RegularFile", [](const TempFolder& t) { t.Write("f", "sixteen bytes ok"); return t / "f"; }, ""},
        FileCase{"LinkToARegularFile",
                 [](const TempFolder& t) { t.Write("f", "sixteen bytes ok"); return SymlinkTo(t, t / "f"); }, ""},
        FileCase{"OneByteOverTheLimit", [](const TempFolder& t) { t.Write("f", "seventeen bytes!!"); return t / "f"; },
                 "is 17 bytes, more than a tiny file may hold (16 bytes)"},
        FileCase{"Folder", [](const TempFolder& t) { std::filesystem::create_directory(t / "d"); return t / "d"; },
                 "is a folder, not a file"},
        FileCase{"Fifo", Fifo, "is a FIFO (named pipe), not a regular file"},
        FileCase{"DevZero", [](const TempFolder&) { return std::string("/dev/zero"); }, "is a device"},
        FileCase{"LinkToDevUrandom", [](const TempFolder& t) { return SymlinkTo(t, "/dev/urandom"); }, "is a device"},
        FileCase{"LoopingLink", [](const TempFolder& t) { return SymlinkTo(t, t / "link"); },
                 "cannot be opened: Too many levels of symbolic links"},
        FileCase{"Missing", [](const TempFolder& t) { return t / "nothing"; },
                 "cannot be opened: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFileTest, AHugeFileIsRefusedByItsSizeBeforeAnythingIsRead) {
    TempFolder temp;
    const std::string path = temp / "big";
    temp.Write("big", "");
    ASSERT_EQ(::truncate(path.c_str(), 600ll << 20), 0);  // sparse: 600 MB claimed, nothing on disk
    std::string why;
    EXPECT_FALSE(ReadDataFile(path, kSaveFile, &why));
    EXPECT_EQ(why, "is 600 MB, more than a save file may hold (1 MB)");
}

TEST(DataFileTest, AFileJustPastTheLimitSaysItsSizeInBytes) {
    TempFolder temp;
    const std::string path = temp / "big";
    temp.Write("big", "");
    // 1048576 + 516 = 1049092, which rounds to the limit's own "1 MB", so the message has to fall
    // back to bytes for both sizes.
    ASSERT_EQ(::truncate(path.c_str(), (1ll << 20) + 516), 0);  // rounded, both would be "1 MB"
    std::string why;
    EXPECT_FALSE(ReadDataFile(path, kSaveFile, &why));
    EXPECT_EQ(why, "is 1049092 bytes, more than a save file may hold (1048576 bytes)");
}

TEST(DataFileTest, TheStartOfAFileIsReadAloneUnderTheSameChecks) {
    TempFolder temp;
    temp.Write("f", "0123456789");
    EXPECT_EQ(ReadDataFileStart(temp / "f", kTiny, 4), "0123");
    // Asking for more than the file holds is no error: 40 is wanted, 10 bytes exist, and those 10
    // come back.
    EXPECT_EQ(ReadDataFileStart(temp / "f", kTiny, 40), "0123456789");
    std::string why;
    EXPECT_FALSE(ReadDataFileStart("/dev/zero", kTiny, 4, &why));
    EXPECT_NE(why.find("device"), std::string::npos) << why;
}

TEST(DataFileTest, SizesAreWordedForPeople) {
    EXPECT_EQ(DescribeSize(1), "1 byte");
    EXPECT_EQ(DescribeSize(1023), "1023 bytes");
    EXPECT_EQ(DescribeSize(1024), "1 KB");
    EXPECT_EQ(DescribeSize(1536 * 1024), "1.5 MB");
    EXPECT_EQ(DescribeSize(600ull << 20), "600 MB");
    EXPECT_EQ(DescribeSize(3ull << 30), "3 GB");
}

// --- JSON ---

std::string Nested(int depth, const std::string& inner = "0") {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// Parses text that must be refused and hands back the error by value. If the text parses after
// all, the failure is recorded and a blank error returned, so the caller still runs on; the
// message quotes just 80 characters, as some inputs are huge.
JsonDataError ErrorOf(const std::string& text) {
    try {
        ParseJsonData(text);
    } catch (const JsonDataError& e) {
        return e;
    }
    ADD_FAILURE() << "parsed: " << text.substr(0, 80);
    return JsonDataError("", 0, nlohmann::json::json_pointer(), {});
}

TEST(DataJsonTest, NestingUpToTheLimitIsReadAndOneLevelMoreIsAnError) {
    EXPECT_EQ(ParseJsonData(Nested(kMaxJsonDepth)).dump(), Nested(kMaxJsonDepth));
    const JsonDataError e = ErrorOf(Nested(kMaxJsonDepth + 1));
    EXPECT_NE(std::string(e.what()).find("nested deeper than 64 levels"), std::string::npos) << e.what();
    // The place is that of the first list past the limit. The outermost list has the empty pointer
    // and each level inside adds "/0", so list number 65 is found at 64 zeros: 63 times "0/" from
    // the loop, then the last "0".
    EXPECT_EQ(e.where().to_string(), "/" + [] {
        std::string p;
        for (int i = 0; i < kMaxJsonDepth - 1; ++i) p += "0/";
        return p + "0";
    }());
}

TEST(DataJsonTest, AHundredThousandNestedListsStopAtTheLimit) {
    // Objects and lists alike; the reader stops at the limit instead of building them all.
    std::string objects;
    // These objects are left unclosed, which would be a syntax error at the end of the text;
    // getting the depth reason shows that the reader stopped well before it.
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    const std::string lists = Nested(100000);
    for (const std::string& text : {lists, objects}) {
        const JsonDataError e = ErrorOf(text);
        EXPECT_EQ(e.reason(), "nested deeper than 64 levels of lists and objects");
    }
}

TEST(DataJsonTest, AKeyWrittenTwiceInOneObjectIsAnErrorNamingIt) {
    const JsonDataError e = ErrorOf(R"({"list": [1, {"b": 1, "c": 2, "b": 3}]})");
    EXPECT_EQ(e.reason(), "the key \"b\" is written twice in one object");
    // List places count from zero, so the object after the 1 is element 1.
    EXPECT_EQ(e.where().to_string(), "/list/1/b");
    // The same key in two objects is fine.
    EXPECT_EQ(ParseJsonData(R"([{"a": 1}, {"a": 2}])").dump(), R"([{"a":1},{"a":2}])");
}

TEST(DataJsonTest, ANumberBeyondADoubleNamesItsLineAndPlace) {
    const JsonDataError e = ErrorOf("{\"a\": {\n\"size\": 1e400}}");
    EXPECT_EQ(e.line(), 2);
    EXPECT_EQ(e.where().to_string(), "/a/size");
    EXPECT_NE(e.reason().find("1e400 is too large"), std::string::npos) << e.reason();
    EXPECT_EQ(e.partial().dump(), R"({"a":{}})") << "what was read before the fault";
}

TEST(DataJsonTest, SyntaxErrorsNameTheLineAndAByteOrderMarkIsSkipped) {
    const JsonDataError e = ErrorOf("[1,\n2,\n]");
    EXPECT_EQ(e.line(), 3);
    EXPECT_EQ(e.reason().rfind("not valid JSON", 0), 0u) << e.reason();
    EXPECT_EQ(ParseJsonData("\xEF\xBB\xBF{\"a\": 1}").dump(), R"({"a":1})");
}

}  // namespace
}  // namespace tf::test
