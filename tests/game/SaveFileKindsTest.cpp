// Anything of a save's name that is not a readable save file (a folder, a FIFO, a link to a
// device or to nowhere, a file far over the size limit) is a damaged save: logged, set aside
// unread under a new name (a link itself, never what it leads to) and the default used, so
// the game starts, and starts again the next time.
#include <sys/stat.h>
#include <unistd.h>

#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/VCamera.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
namespace fs = std::filesystem;

struct OddFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;          ///< in the log line
    fs::file_type asideType;     ///< what is found under the set-aside name
};
void PrintTo(const OddFile& c, std::ostream* os) { *os << c.name; }

class OddSaveFileTest : public GameTest, public ::testing::WithParamInterface<OddFile> {
protected:
    void Launch() {
        Relaunch(FixtureConfig(data.path()));
        tf::Scene& s = world().CreateScene("Persistent");
        s.CreateRoot("VCamera").AddComponent<VCamera>();
        s.CreateRoot("SaveManager").AddComponent<SaveManager>().LoadAllSavedData();
    }
    std::vector<std::string> Aside() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(data.path()))
            if (e.path().filename().string().rfind("savedata.txt.damaged-", 0) == 0) names.push_back(e.path().string());
        return names;
    }
};

TEST_P(OddSaveFileTest, IsSetAsideUnreadAndTheDefaultUsed) {
    const std::string file = data / "savedata.txt";
    GetParam().make(file);

    CaptureStderr();
    Launch();  // a FIFO must not block here, nor a huge file be read
    const std::string log = GetCapturedStderr();

    EXPECT_EQ(Kept(world()).saves.saveData, SaveManager::DefaultSaveData());
    EXPECT_NE(log.find("error: savedata存档无法读取（" + file + "）: the save file " + GetParam().reason),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("；已移到 savedata.txt.damaged-"), std::string::npos) << log;
    std::error_code ec;
    EXPECT_FALSE(fs::exists(fs::symlink_status(file, ec))) << "nothing is left under the save's name";
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), GetParam().asideType);

    // The next start finds no save and starts quietly with the defaults.
    CaptureStderr();
    Launch();
    EXPECT_EQ(GetCapturedStderr().find("error:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddSaveFileTest,
    ::testing::Values(
        OddFile{"Folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, "is a folder, not a file",
                fs::file_type::directory},
        OddFile{"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                "is a FIFO (named pipe), not a regular file", fs::file_type::fifo},
        OddFile{"LinkToDevUrandom", [](const std::string& p) { fs::create_symlink("/dev/urandom", p); },
                "is a device, not a regular file", fs::file_type::symlink},
        OddFile{"LoopingLink", [](const std::string& p) { fs::create_symlink(p, p); },
                "cannot be opened: Too many levels of symbolic links", fs::file_type::symlink},
        OddFile{"LinkToNowhere", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
                "cannot be opened: No such file or directory", fs::file_type::symlink},
        OddFile{"HugeFile",
                [](const std::string& p) {
                    std::ofstream(p).put('x');
                    ASSERT_EQ(::truncate(p.c_str(), 600ll << 20), 0);  // sparse: claims 600 MB
                },
                "is 600 MB, more than a save file may hold (1 MB)", fs::file_type::regular}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OddSaveFileLinkTest, ALinkIsMovedAsideAndWhatItLeadsToIsLeftAlone) {
    TempFolder temp;
    fs::create_directories(temp / "data");
    temp.Write("elsewhere/precious.txt", "not a save, and not ours to move");
    const std::string link = temp / "data/savedata.txt";
    fs::create_symlink(temp / "elsewhere/precious.txt", link);
    const tf::DataFolder folder(temp / "data");
    const std::string aside = folder.SetAside("savedata.txt");
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(fs::is_symlink(folder.Join(aside)));
    EXPECT_EQ(ReadBytes(temp / "elsewhere/precious.txt").size(), 32u) << "the target stays where it was, whole";
}

}  // namespace
}  // namespace game_test
