// The private data folder: where it is, whole-file replacement that never leaves half a file
// or a temporary behind, and setting a damaged file aside.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <regex>

#include "Platform/DataFolder.h"
#include "support/TempFolder.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Tests DataFolder against real files: how its path is chosen from an override and the
// environment, how a file is replaced as a whole or left alone, how a damaged one is set aside,
// and how its lock works between processes. Most tests build a DataFolder on a fresh temporary
// folder, act through it, and then compare Listing with the exact names expected, so a leftover
// temporary file fails the test. Helpers that change the process, such as its environment or file
// size limit, restore it in their destructors, so they must stay in scope just as long as the
// change is needed.
Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Directory iteration has no set order, so the names are sorted before they are compared.
// Subfolders and links are listed as well as files.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// --- where the folder is ---

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied, since the pointer from getenv may no longer be good once setenv
        // has run.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // An unset variable and an empty one are told apart: without an old value the variable is
    // removed, not set to "".
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Just the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

struct LocationRow {
    const char* name;
    const char* overridePath;
    const char* xdg;  // null: unset
    const char* home;
    const char* expected;
};
void PrintTo(const LocationRow& row, std::ostream* os) { *os << row.name; }

class DataFolderLocationTest : public ::testing::TestWithParam<LocationRow> {};

TEST_P(DataFolderLocationTest, FollowsOverrideThenXdgThenHome) {
    const LocationRow& row = GetParam();
    // Both variables are set before FromEnvironment reads them, so the result does not depend on
    // the machine running the test, and both are put back when the test ends.
    const ScopedEnv xdg("XDG_DATA_HOME", row.xdg);
    const ScopedEnv home("HOME", row.home);
    EXPECT_EQ(DataFolder::FromEnvironment(row.overridePath).path(), row.expected);
}

// An override is taken as it stands, while the other two sources get a folder of the game's own
// added: "/xdg" becomes "/xdg/twofloors". An empty or relative XDG value counts as unset, so
// "data" leads to the folder under HOME.
INSTANTIATE_TEST_SUITE_P(
    Locations, DataFolderLocationTest,
    ::testing::Values(LocationRow{"OverrideWins", "/srv/saves", "/xdg", "/home/player", "/srv/saves"},
                      LocationRow{"XdgDataHome", "", "/xdg", "/home/player", "/xdg/twofloors"},
                      LocationRow{"UnsetXdgFallsBackToHome", "", nullptr, "/home/player",
                                  "/home/player/.local/share/twofloors"},
                      LocationRow{"EmptyXdgFallsBackToHome", "", "", "/home/player", "/home/player/.local/share/twofloors"},
                      LocationRow{"RelativeXdgIsIgnored", "", "data", "/home/player", "/home/player/.local/share/twofloors"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolderTest, CreatingTheDescriptionDoesNotCreateTheFolder) {
    TempFolder temp;
    const DataFolder folder(temp / "not/yet");
    EXPECT_FALSE(folder.Exists("save.dat"));
    EXPECT_FALSE(fs::exists(temp / "not"));
    EXPECT_EQ(folder.Join("save.dat"), temp / "not/yet/save.dat");
}

// --- writing ---

TEST(DataFolderTest, WriteAtomicallyCreatesTheFolderAndTheFile) {
    TempFolder temp;
    const DataFolder folder(temp / "deep/saves");
    std::string error;
    ASSERT_TRUE(folder.WriteAtomically("save.dat", ToBytes("first"), &error)) << error;
    EXPECT_TRUE(folder.Exists("save.dat"));
    EXPECT_EQ(folder.Read("save.dat"), ToBytes("first"));
    EXPECT_EQ(Listing(folder.path()), (std::vector<std::string>{"save.dat"}));
}

TEST(DataFolderTest, WriteAtomicallyReplacesTheWholeFileAndLeavesNoTemporary) {
    TempFolder temp;
    const DataFolder folder(temp.path().string());
    ASSERT_TRUE(folder.WriteAtomically("save.dat", ToBytes("a much longer old save")));
    // The second text is shorter than the first, so an overwrite in place without truncation would
    // leave the old tail behind and be caught here.
    ASSERT_TRUE(folder.WriteAtomically("save.dat", ToBytes("new")));
    EXPECT_EQ(folder.Read("save.dat"), ToBytes("new"));
    ASSERT_TRUE(folder.WriteAtomically("save.dat", {}));
    // An empty file reads as empty bytes, which differs from the nullopt given for a file that
    // cannot be read.
    EXPECT_EQ(folder.Read("save.dat"), Bytes{});
    EXPECT_EQ(Listing(folder.path()), (std::vector<std::string>{"save.dat"}));
}

TEST(DataFolderTest, WrittenFileIsAnOrdinaryFile) {
    TempFolder temp;
    const DataFolder folder(temp.path().string());
    ASSERT_TRUE(folder.WriteAtomically("save.dat", ToBytes("x")));
    struct stat st {};
    ASSERT_EQ(::stat(folder.Join("save.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(DataFolderTest, WriteIntoAFolderUnderARegularFileFails) {
    // Works as root too, where permission bits would not stop the write.
    TempFolder temp;
    temp.Write("plain", "a regular file");
    const DataFolder folder(temp / "plain/saves");
    std::string error;
    EXPECT_FALSE(folder.WriteAtomically("save.dat", ToBytes("new"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(DataFolder(temp.path().string()).Read("plain"), ToBytes("a regular file"));
}

TEST(DataFolderTest, FailedRenameLeavesWhatWasThereAndNoTemporary) {
    TempFolder temp;
    temp.Write("slot/keep.txt", "kept");  // "slot" is a folder that is not empty: rename fails
    const DataFolder folder(temp.path().string());
    std::string error;
    EXPECT_FALSE(folder.WriteAtomically("slot", ToBytes("new"), &error));
    // Naming the rename shows that the write got as far as its last step, so the listing below
    // really tests that the temporary file is removed after a failure.
    EXPECT_NE(error.find("rename"), std::string::npos) << error;
    EXPECT_EQ(Listing(temp.path()), (std::vector<std::string>{"slot"}));
    EXPECT_EQ(folder.Read("slot/keep.txt"), ToBytes("kept"));
}

/// Caps the size of files this process may write, as a full disk would.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the cap fails with EFBIG instead
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Just the soft limit is lowered. The hard limit stays as it was, because an unprivileged
        // process could not raise it again in the destructor.
        rlimit capped = old_;
        capped.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &capped);
    }
    // The limit is lifted before the signal handler comes back, so no write can meet the cap while
    // SIGXFSZ has its default action, which ends the process.
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

TEST(DataFolderTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    TempFolder temp;
    const DataFolder folder(temp.path().string());
    ASSERT_TRUE(folder.WriteAtomically("save.dat", ToBytes("the old save")));
    // 65536 bytes against a cap of 4096: the write starts and then fails partway, with the old
    // save already in place.
    const Bytes big(64 * 1024, 0x5a);
    std::string error;
    bool written;
    {
        // The cap covers the whole process, so it is held for this one call and gone before the
        // checks below, whose own output might go to a file.
        const ScopedFileSizeLimit limit(4096);
        written = folder.WriteAtomically("save.dat", big, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("write"), std::string::npos) << error;
    EXPECT_EQ(folder.Read("save.dat"), ToBytes("the old save"));
    EXPECT_EQ(Listing(temp.path()), (std::vector<std::string>{"save.dat"}));
}

// --- reading and setting aside ---

TEST(DataFolderTest, ReadOfAMissingFileSaysWhy) {
    TempFolder temp;
    const DataFolder folder(temp.path().string());
    std::string error;
    EXPECT_EQ(folder.Read("missing.dat", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

TEST(DataFolderTest, SetAsideRenamesAndKeepsTheBytes) {
    TempFolder temp;
    const DataFolder folder(temp.path().string());
    // A zero byte and values above 0x7f show that the content is handled as raw bytes, not as
    // text.
    const Bytes damaged{0x00, 0xff, 0x10, 0x80};
    ASSERT_TRUE(folder.WriteAtomically("save.dat", damaged));
    const std::string aside = folder.SetAside("save.dat");
    // The new name is the old one plus ".damaged-", eight digits, a dash and six digits.
    EXPECT_TRUE(std::regex_match(aside, std::regex(R"(save\.dat\.damaged-\d{8}-\d{6})"))) << aside;
    EXPECT_FALSE(folder.Exists("save.dat"));
    EXPECT_EQ(folder.Read(aside), damaged);
}

TEST(DataFolderTest, SetAsideTwiceKeepsBothFiles) {
    TempFolder temp;
    const DataFolder folder(temp.path().string());
    ASSERT_TRUE(folder.WriteAtomically("save.dat", ToBytes("one")));
    const std::string first = folder.SetAside("save.dat");
    ASSERT_TRUE(folder.WriteAtomically("save.dat", ToBytes("two")));
    const std::string second = folder.SetAside("save.dat");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // The two calls come right after each other, so digits taken from the clock may well be the
    // same. The names must still differ, as a rename onto an existing file would replace the first
    // one set aside.
    EXPECT_NE(first, second);
    EXPECT_EQ(folder.Read(first), ToBytes("one"));
    EXPECT_EQ(folder.Read(second), ToBytes("two"));
}

TEST(DataFolderTest, SetAsideOfAMissingFileGivesNothingAndSaysWhy) {
    TempFolder temp;
    const DataFolder folder(temp.path().string());
    std::string why;
    EXPECT_EQ(folder.SetAside("missing.dat", &why), "");
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_TRUE(Listing(temp.path()).empty());
}

TEST(DataFolderTest, ALinkToNowhereExistsAndIsSetAsideItself) {
    TempFolder temp;
    const DataFolder folder(temp.path().string());
    std::filesystem::create_symlink(temp / "gone", temp / "save.dat");
    EXPECT_TRUE(folder.Exists("save.dat")) << "a save that cannot be read is not an absent save";
    std::string why;
    EXPECT_EQ(folder.Read("save.dat", &why), std::nullopt);
    EXPECT_EQ(why, "cannot be opened: No such file or directory");
    const std::string aside = folder.SetAside("save.dat");
    ASSERT_FALSE(aside.empty());
    // is_symlink looks at the link itself, so this shows that the link was moved and not its
    // absent target.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Join(aside)));
    EXPECT_FALSE(folder.Exists("save.dat"));
}

// --- the lock that copies of the game share ---

// A child process that takes the lock, says so on a pipe and holds it until told to go.
class LockHolder {
public:
    explicit LockHolder(const DataFolder& folder) {
        // Both pipes are made before the fork so that parent and child share them: one carries the
        // child's answer, the other the order to let go.
        if (::pipe(held_) != 0 || ::pipe(release_) != 0) return;
        pid_ = ::fork();
        // The child leaves through _exit on each path, which skips destructors and exit handlers;
        // otherwise its copy of the test's objects would clean up too, the temporary folder among
        // them.
        if (pid_ == 0) {
            const FolderLock lock = folder.Lock("test.lock");
            const char held = lock.held() ? 'y' : 'n';
            if (::write(held_[1], &held, 1) != 1) ::_exit(2);
            char go = 0;
            ::read(release_[0], &go, 1);  // until the parent writes or goes
            ::_exit(0);
        }
        char held = 0;
        // This read waits for the child's answer, so once the constructor returns the child has
        // already tried for the lock, and a test needs no sleep.
        holding_ = ::read(held_[0], &held, 1) == 1 && held == 'y';
    }
    ~LockHolder() { Release(); }
    bool holding() const { return holding_; }
    // Sends the byte the child waits for, then waits for the child to end, so its lock is gone
    // when this returns. Setting pid_ to -1 makes a second call do nothing, which lets a test call
    // this early and the destructor call it again.
    void Release() {
        if (pid_ <= 0) return;
        const char go = 'g';
        (void)!::write(release_[1], &go, 1);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        for (int fd : {held_[0], held_[1], release_[0], release_[1]}) ::close(fd);
    }

private:
    int held_[2] = {-1, -1}, release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool holding_ = false;
};

TEST(DataFolderTest, TheLockKeepsOutAnotherProcessUntilItLetsGo) {
    TempFolder temp;
    const DataFolder folder(temp / "saves");
    LockHolder other(folder);
    ASSERT_TRUE(other.holding());
    std::string error;
    // The lock returned here is a temporary that ends with the statement, so it cannot stand in
    // the way of the attempt further down.
    EXPECT_FALSE(folder.Lock("test.lock", &error, 0.05).held()) << "held by the other process";
    EXPECT_NE(error.find("another process has held " + folder.Join("test.lock")), std::string::npos) << error;
    other.Release();
    EXPECT_TRUE(folder.Lock("test.lock", &error, 0.05).held()) << error;
    // The lock file stays after both holders have let go; its presence alone does not mean that
    // the lock is held.
    EXPECT_EQ(Listing(folder.path()), (std::vector<std::string>{"test.lock"}));
    EXPECT_EQ(fs::file_size(folder.Join("test.lock")), 0u) << "nothing is written in a lock file";
}

TEST(DataFolderTest, ALockDroppedLetsTheNextOneIn) {
    TempFolder temp;
    const DataFolder folder(temp.path().string());
    { const FolderLock first = folder.Lock("test.lock"); ASSERT_TRUE(first.held()); }
    // Taken from another process, so this shows that the first lock was really released and not
    // merely granted again to its own holder.
    LockHolder other(folder);
    EXPECT_TRUE(other.holding()) << "the first lock was let go when it went";
}

struct WriteProblemCase {
    const char* name;
    const char* folder;  // below the temporary folder, which holds the file "plain"
    const char* problem;  // what the reason says, after the path; empty: it can be written
    const char* named;    // the path the reason names, below the temporary folder
};
class WriteProblemTest : public ::testing::TestWithParam<WriteProblemCase> {};

TEST_P(WriteProblemTest, SaysWhyNothingCanBeWrittenWithoutCreatingAnything) {
    TempFolder temp;
    std::ofstream(temp / "plain") << "kept";
    const DataFolder folder(temp / GetParam().folder);
    const std::string why = folder.WriteProblem();
    if (*GetParam().problem == 0) {
        EXPECT_EQ(why, "");
    } else {
        // The path named is the part that stands in the way, not the folder asked for:
        // "plain/saves/deeper" is reported as "plain" followed by the problem.
        EXPECT_EQ(why, temp / GetParam().named + GetParam().problem);
    }
    // Holds for the writable rows too: "not/yet" is found to be possible without "not" being made.
    EXPECT_EQ(Listing(temp.path()), std::vector<std::string>{"plain"}) << "nothing was created";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, WriteProblemTest,
    ::testing::Values(WriteProblemCase{"AFolderThatIsThere", ".", "", ""},
                      WriteProblemCase{"AFolderToBeMade", "not/yet", "", ""},
                      WriteProblemCase{"AFile", "plain", " is a file, not a folder", "plain"},
                      WriteProblemCase{"BelowAFile", "plain/saves/deeper", " is a file, not a folder", "plain"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf::test
