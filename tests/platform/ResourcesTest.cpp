// Packaged resources found by path.
#include <gtest/gtest.h>

#include "Platform/Resources.h"
#include "support/TempFolder.h"

namespace tf::test {
namespace {

// --- resources ---

class ResourcesTest : public ::testing::Test {
protected:
    TempFolder temp;
    // Built from temp, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    std::string root = temp / "Resources";
    void SetUp() override {
        temp.Write("Resources/Datas/TalkDatas/black_start.json", "{\"lines\": 1}");
        // Shares its beginning with black_start.json, so a lookup that matched by prefix would
        // have two candidates.
        temp.Write("Resources/Datas/TalkDatas/black_start_2.json", "second");
        temp.Write("Resources/Datas/readme", "no extension");
        temp.Write("Resources/Datas/archive.tar.gz", "two extensions");
        temp.Write("Resources/top.txt", "top");
        // A folder named like a resource, so the Datas/folder row fails if the lookup matches
        // names without checking what kind of entry it found.
        std::filesystem::create_directories(temp.path() / "Resources/Datas/folder.json");
        // Really exists one level above the root, so refusing "../outside" shows that the path
        // itself is rejected, not that nothing was there.
        temp.Write("outside.txt", "not a resource");
    }
};

struct FindRow {
    const char* path;
    const char* file;  // below the root, or "" for nothing
};
void PrintTo(const FindRow& row, std::ostream* os) { *os << '"' << row.path << '"'; }

class FindFileTest : public ResourcesTest, public ::testing::WithParamInterface<FindRow> {};

TEST_P(FindFileTest, FindsTheFileOfAPath) {
    const Resources resources(root);
    // An empty file stands for nothing found; without this test such a row would expect root + "/"
    // instead of the empty string.
    const std::string expected = *GetParam().file ? root + "/" + GetParam().file : "";
    EXPECT_EQ(resources.FindFile(GetParam().path), expected);
}

// "Datas/../top" is refused although it leads back to top.txt inside the root, so any step upwards
// is enough to reject a path. "Datas/archive.tar" matches because dropping ".gz" from
// archive.tar.gz leaves exactly that name.
INSTANTIATE_TEST_SUITE_P(
    Paths, FindFileTest,
    ::testing::Values(FindRow{"Datas/TalkDatas/black_start", "Datas/TalkDatas/black_start.json"},
                      FindRow{"Datas/TalkDatas/black_start.json", "Datas/TalkDatas/black_start.json"},
                      FindRow{"Datas/TalkDatas/black_start_2", "Datas/TalkDatas/black_start_2.json"},
                      FindRow{"Datas/readme", "Datas/readme"},
                      FindRow{"top", "top.txt"},
                      FindRow{"Datas/archive.tar", "Datas/archive.tar.gz"},
                      FindRow{"Datas/archive", ""},              // only the last extension is left out
                      FindRow{"Datas/TalkDatas/black", ""},      // a prefix is not a name
                      FindRow{"Datas/folder", ""},               // folders are not resources
                      FindRow{"Datas/TalkDatas/missing", ""},
                      FindRow{"Missing/black_start", ""},
                      FindRow{"../outside", ""},
                      FindRow{"Datas/../top", ""},
                      FindRow{"/top", ""},
                      FindRow{"", ""}));

TEST_F(ResourcesTest, LoadTextReadsTheWholeFileOrNothing) {
    const Resources resources(root);
    EXPECT_EQ(resources.LoadText("Datas/TalkDatas/black_start"), std::optional<std::string>("{\"lines\": 1}"));
    EXPECT_EQ(resources.LoadText("Datas/TalkDatas/missing"), std::nullopt);
    EXPECT_EQ(resources.LoadText("../outside"), std::nullopt);
}

TEST_F(ResourcesTest, MissingRootFindsNothing) {
    const Resources resources(temp / "NoSuchFolder");
    EXPECT_EQ(resources.FindFile("top"), "");
    EXPECT_EQ(resources.LoadText("top"), std::nullopt);
}

}  // namespace
}  // namespace tf::test
