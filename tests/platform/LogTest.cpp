// Log lines written at the same time from two threads (the game's and a sound worker's) reach
// stderr each whole, never one inside another.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Platform/Log.h"
#include "support/TempFolder.h"

namespace tf::test {
namespace {

TEST(LogTest, LinesFromTwoThreadsArriveWhole) {
    TempFolder folder;
    const std::string file = (folder.path() / "stderr.txt").string();
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    dup2(fileno(out), STDERR_FILENO);
    constexpr int kLines = 20000;
    const std::string worker(40, 'w'), game(40, 'g');
    std::thread other([&] {
        for (int i = 0; i < kLines; ++i) Log::Error(worker);
    });
    for (int i = 0; i < kLines; ++i) Log::Info(game);
    other.join();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(out);

    std::ifstream in(file);
    std::string line;
    int workers = 0, games = 0, broken = 0;
    while (std::getline(in, line)) {
        if (line == "error: " + worker) ++workers;
        else if (line == game) ++games;
        else ++broken;
    }
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(workers, kLines);
    EXPECT_EQ(games, kLines);
}

}  // namespace
}  // namespace tf::test
