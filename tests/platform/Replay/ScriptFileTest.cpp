// An input script file is read as any data file is (a FIFO or a device is refused at once,
// with the reason) and a UTF-8 byte-order mark at its start, as some editors write, is no
// unknown command.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Platform/DataFile.h"
#include "Platform/Replay/InputScript.h"
#include "support/TempFolder.h"

namespace tf::test {
namespace {

TEST(ScriptFile, AByteOrderMarkAtTheStartIsSkippedAndOnlyThere) {
    const auto c = tf::ParseInputScript("\xEF\xBB\xBF" "frames 2\nquit\n", "bom.txt");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].kind, tf::ScriptCommand::Kind::Frames);
    EXPECT_EQ(c[0].line, 1);
    EXPECT_EQ(c[0].number, 2);
    EXPECT_THROW(tf::ParseInputScript("frames 2\n\xEF\xBB\xBF" "quit\n", "bom.txt"), tf::ScriptError);
}

TEST(ScriptFile, AFifoOrADeviceIsRefusedWithoutWaiting) {
    tf::test::TempFolder temp;
    ASSERT_EQ(::mkfifo((temp / "script.txt").c_str(), 0600), 0);
    std::string why;
    EXPECT_FALSE(tf::ReadDataFile(temp / "script.txt", tf::kScriptFile, &why));
    EXPECT_EQ(why, "is a FIFO (named pipe), not a regular file");
    EXPECT_FALSE(tf::ReadDataFile("/dev/zero", tf::kScriptFile, &why));
    EXPECT_EQ(why, "is a device, not a regular file");
}

}  // namespace
}  // namespace tf::test
