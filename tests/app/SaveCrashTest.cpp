// The save files survive the game being killed while it writes them: the real executable,
// headless, stopped with SIGKILL at every moment of every save it writes (by a preloaded
// library, SaveCrashShim.cpp) and at random moments of whole runs. Afterwards each save
// holds, byte for byte, a version that was there or one the game wrote whole, a temporary
// file left behind harms nothing, and the next start reaches the main page without an error.
//
// Two runs that write saves, each from the same data folder holding all five files:
//   route     an autoplay route to the exit, on through the ending page to the score page
//             (the counter, the endings, the personal best)
//   settings  the hidden settings panel saved three times with different values
// TWOFLOORS_CRASH_RUNS sets how many random kills each run gets (default 12);
// TWOFLOORS_CRASH_SEED fixes their seed (printed with every failure).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Codec/Encoder.h"

namespace fs = std::filesystem;
using Bytes = std::string;
using Clock = std::chrono::steady_clock;

namespace {

const std::vector<std::string> kSaves = {"savedata.txt", "savedEndings.txt", "savedTimesEnd.txt", "rankingListData.txt",
                                         "settingsData.txt"};

// --- files ---

std::optional<Bytes> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const Bytes& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) { WriteFile(p, Bytes(bytes.begin(), bytes.end())); }

// The data folder every run starts from: all five saves, none of them what the runs write.
void WriteStartingSaves(const fs::path& dir) {
    fs::create_directories(dir);
    WriteFile(dir / "savedEndings.txt", nrbf::Encode(IntListData(TrackedList<int32_t>{1})));
    WriteFile(dir / "savedTimesEnd.txt", nrbf::EncodeInt32(1));
    WriteFile(dir / "savedata.txt", nrbf::Encode(SaveData({}, {"ro_m"}, 9999, false)));
    PlayerData first(3, 200, "先来的", false), second(1, 300, "second", false);
    WriteFile(dir / "rankingListData.txt", nrbf::Encode(RankingListData(TrackedList<PlayerData>{first, second})));
}

// Everything in the folder: name to bytes.
std::map<std::string, Bytes> Snapshot(const fs::path& dir) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = *ReadFile(entry.path());
    return files;
}

// --- the game ---

struct GameRun {
    int status = 0;  // as from waitpid
    std::string log;
    bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
    bool ExitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
    std::string Describe() const {
        if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
};

// Starts the game with `env` added; its stderr goes to `logFile`.
pid_t Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env, const fs::path& logFile) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log, STDERR_FILENO);
    dup2(log, STDOUT_FILENO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // In a sanitized build the preloaded shim comes before the sanitizer's runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0").c_str(), 1);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TWOFLOORS_EXE));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TWOFLOORS_EXE, argv.data());
    _exit(127);
}

GameRun Finish(pid_t pid, const fs::path& logFile) {
    GameRun run;
    waitpid(pid, &run.status, 0);
    run.log = ReadFile(logFile).value_or("");
    return run;
}

// --- what a killed run may leave ---

struct Scenario {
    std::string name;
    std::vector<std::string> args;  // without --data-dir
    std::map<std::string, size_t> writes;  // the saves it writes: how many different versions
};

class SaveCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/twofloors-crash-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        work_ = fs::canonical(tmpl);
        WriteStartingSaves(work_ / "start");
        start_ = Snapshot(work_ / "start");
        MakeScenarios();
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(work_, ec);
        else std::cerr << "the runs are kept in " << work_ << "\n";
    }

    // The route to the exit, extended by the presses that take the ending page to the score
    // page, in an assets folder of its own beside the real scenes and resources.
    void MakeScenarios() {
        const fs::path assets = work_ / "assets";
        fs::create_directories(assets / "Routes");
        fs::create_directory_symlink(fs::path(TWOFLOORS_ASSETS_DIR) / "Scenes", assets / "Scenes");
        fs::create_directory_symlink(fs::path(TWOFLOORS_ASSETS_DIR) / "Resources", assets / "Resources");
        std::ifstream routeFile(fs::path(TWOFLOORS_ASSETS_DIR) / "Routes" / (std::string(TWOFLOORS_CRASH_ROUTE) + ".json"));
        nlohmann::json route = nlohmann::json::parse(routeFile);
        // Presses move the ending page on (the picture, each paragraph, the title) and then
        // leave the score page; harmless when the route itself already goes that far.
        for (int i = 0; i < 12; ++i) {
            route["steps"].push_back({{"wait", 0.7}});
            route["steps"].push_back({{"key", "space"}});
        }
        route["steps"].push_back({{"wait", 3}});
        if (route.contains("limit")) route["limit"] = route["limit"].get<double>() + 60;
        std::ofstream(assets / "Routes" / "crash.json") << route.dump(1);
        scenarios_.push_back({"route",
                              {"--headless", "--trace", "--assets", assets.string(), "--autoplay", "crash"},
                              {{"savedTimesEnd.txt", 1}, {"savedEndings.txt", 1}, {"savedata.txt", 1}}});

        // Five touches on the version number open the panel; each save follows an edit.
        std::ofstream script(work_ / "settings.txt");
        script << "frames 90\n";
        for (int i = 0; i < 5; ++i) script << "tap-object /UIManager/mainMenu/txt_version\nframes 5\n";
        script << "frames 30\ntap-object /Option/Canvas/Btn_Save\nframes 5\n";
        for (const char* row : {"row_3", "row_6"})
            script << "tap-object /Option/Canvas/List_InputField/" << row << "/InputField\nframes 2\ntext \"1\"\nframes 2\n"
                   << "tap-object /Option/Canvas/Btn_Save\nframes 5\n";
        script << "tap-object /Option/Canvas/Btn_Close\nframes 30\nquit\n";
        scenarios_.push_back({"settings", {"--headless", "--trace", "--script", (work_ / "settings.txt").string()},
                              {{"settingsData.txt", 3}}});
    }

    fs::path Fresh(const std::string& name) {
        const fs::path dir = work_ / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& [file, bytes] : start_) WriteFile(dir / file, bytes);
        return dir;
    }

    std::vector<std::string> With(const Scenario& s, const fs::path& data) {
        std::vector<std::string> args = s.args;
        args.insert(args.end(), {"--data-dir", data.string()});
        return args;
    }

    // The uninterrupted run, recording each moment of its saves and each version written.
    struct Reference {
        std::vector<std::string> moments;  // "write-before savedata.txt", ... in order
        std::map<std::string, std::set<Bytes>> allowed;  // per save: the old bytes and every new version
        double firstMoment = 0, lastMoment = 0, seconds = 0;  // seconds from the start
    };
    Reference Record(const Scenario& s) {
        Reference ref;
        const fs::path data = Fresh(s.name + "-reference"), record = work_ / (s.name + "-record");
        fs::create_directories(record);
        const auto t0 = Clock::now();
        const GameRun run = Finish(Start(With(s, data), {{"LD_PRELOAD", SAVE_CRASH_SHIM}, {"TWOFLOORS_CRASH_DIR", data.string()},
                                                     {"TWOFLOORS_CRASH_RECORD", record.string()}},
                                     work_ / (s.name + "-reference.log")),
                               work_ / (s.name + "-reference.log"));
        ref.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        EXPECT_TRUE(run.ExitedWith(0)) << s.name << ": the uninterrupted run: " << run.Describe() << "\n" << run.log;
        for (const auto& [file, bytes] : start_) ref.allowed[file].insert(bytes);
        std::ifstream moments(record / "moments");
        for (std::string line; std::getline(moments, line);) {
            std::istringstream fields(line);
            long n = 0;
            std::string moment, save;
            double at = 0;
            fields >> n >> moment >> at >> save;
            ref.moments.push_back(moment + " " + save);
            if (ref.moments.size() == 1) ref.firstMoment = at;
            ref.lastMoment = at;
            if (moment == "rename-before") ref.allowed[save].insert(*ReadFile(record / (save + "." + std::to_string(n))));
        }
        // The shim's clock and ours are both the monotonic clock.
        const double start = std::chrono::duration<double>(t0.time_since_epoch()).count();
        ref.firstMoment -= start;
        ref.lastMoment -= start;
        // The run must have written something, or there is nothing to interrupt; and each save
        // goes through every moment in this order: the temporary file written and synced
        // before it is renamed into place, the folder synced after, so that the rename itself
        // lasts through a power cut.
        EXPECT_GE(ref.moments.size(), 12u) << s.name << " wrote " << ref.moments.size() / 6 << " saves\n" << run.log;
        for (const auto& [save, versions] : s.writes)
            EXPECT_EQ(ref.allowed[save].size() - start_.count(save), versions)
                << s.name << " wrote " << ref.allowed[save].size() - start_.count(save) << " new versions of " << save;
        static const std::vector<std::string> kOrder = {"write-before", "write-torn", "fsync-before", "rename-before",
                                                        "rename-after", "dirsync-after"};
        for (size_t i = 0; i < ref.moments.size(); ++i) {
            const std::string& m = ref.moments[i];
            const std::string& first = ref.moments[i - i % kOrder.size()];
            EXPECT_EQ(m, kOrder[i % kOrder.size()] + " " + first.substr(first.find(' ') + 1))
                << s.name << ": moment " << i + 1 << " of the saves' writing is out of order";
        }
        return ref;
    }

    // Every save holds a version it had or one written whole, nothing else lies there but
    // temporary files of a save, and the next start reaches the main page, loads every save
    // without setting one aside, and leaves them as they are. True when a temporary file was
    // left (the kill came in the middle of a save).
    bool ExpectSound(const fs::path& data, const Reference& ref, const std::string& what) {
        bool leftTemporary = false;
        const std::map<std::string, Bytes> after = Snapshot(data);
        for (const std::string& save : kSaves) {
            const auto it = after.find(save);
            if (it == after.end()) {
                EXPECT_FALSE(start_.contains(save)) << what << ": " << save << " is gone";
                continue;
            }
            EXPECT_TRUE(ref.allowed.at(save).contains(it->second))
                << what << ": " << save << " holds " << it->second.size()
                << " bytes that are neither the old file nor a version written whole";
        }
        for (const auto& [name, bytes] : after) {
            const bool save = std::find(kSaves.begin(), kSaves.end(), name) != kSaves.end();
            // "<save>.tmpXXXXXX", as mkstemp names it
            const bool temporary = name.size() > 10 && name.compare(name.size() - 10, 4, ".tmp") == 0 &&
                                   std::find(kSaves.begin(), kSaves.end(), name.substr(0, name.size() - 10)) != kSaves.end();
            // The lock the copies of the game share is never written.
            const bool lock = name == "saves.lock" && bytes.empty();
            EXPECT_TRUE(save || temporary || lock) << what << ": an unexpected file " << name;
            leftTemporary = leftTemporary || temporary;
        }
        const fs::path log = data.parent_path() / (data.filename().string() + "-next.log");
        const GameRun next = Finish(Start({"--headless", "--trace", "--frames", "30", "--data-dir", data.string()}, {}, log), log);
        EXPECT_TRUE(next.ExitedWith(0)) << what << ": the next start: " << next.Describe() << "\n" << next.log;
        EXPECT_NE(next.log.find("] state mainMenu\n"), std::string::npos) << what << ": the next start has no main menu\n" << next.log;
        EXPECT_NE(next.log.find("] page mainMenu\n"), std::string::npos) << what << ": the next start shows no main page\n" << next.log;
        EXPECT_EQ(next.log.find("error: "), std::string::npos) << what << ": the next start logs an error\n" << next.log;
        for (const auto& [name, bytes] : Snapshot(data)) {
            const auto was = after.find(name);
            EXPECT_TRUE(was != after.end() && was->second == bytes) << what << ": the next start changed or added " << name;
        }
        return leftTemporary;
    }

    fs::path work_;
    std::map<std::string, Bytes> start_;
    std::vector<Scenario> scenarios_;
};

// --- the tests ---

TEST_F(SaveCrashTest, AKillAtEveryMomentOfEverySaveLeavesTheOldOrTheNewFile) {
    for (const Scenario& s : scenarios_) {
        const Reference ref = Record(s);
        for (size_t n = 1; n <= ref.moments.size(); ++n) {
            const std::string what = s.name + ", killed at moment " + std::to_string(n) + " (" + ref.moments[n - 1] + ")";
            const fs::path data = Fresh(s.name + "-at-" + std::to_string(n));
            const fs::path log = work_ / (s.name + "-at-" + std::to_string(n) + ".log");
            const GameRun run = Finish(Start(With(s, data), {{"LD_PRELOAD", SAVE_CRASH_SHIM}, {"TWOFLOORS_CRASH_DIR", data.string()},
                                                         {"TWOFLOORS_CRASH_AT", std::to_string(n)}},
                                         log),
                                   log);
            // Headless runs repeat exactly, so every moment of the reference comes again.
            EXPECT_TRUE(run.Killed()) << what << ": the moment never came; " << run.Describe() << "\n" << run.log;
            ExpectSound(data, ref, what);
            // A temporary file left behind, torn or whole, does not stop the same saves being
            // written again.
            const std::string& moment = ref.moments[n - 1];
            if (moment.starts_with("write-torn") || moment.starts_with("rename-before")) {
                const fs::path again = work_ / (s.name + "-again-" + std::to_string(n) + ".log");
                const GameRun rerun = Finish(Start(With(s, data), {}, again), again);
                EXPECT_TRUE(rerun.ExitedWith(0)) << what << ", then run again: " << rerun.Describe() << "\n" << rerun.log;
                EXPECT_EQ(rerun.log.find("error: "), std::string::npos) << what << ", then run again: an error\n" << rerun.log;
            }
            fs::remove_all(data);
        }
    }
}

TEST_F(SaveCrashTest, AKillAtARandomMomentLeavesTheOldOrTheNewFile) {
    const char* runsText = std::getenv("TWOFLOORS_CRASH_RUNS");
    const int runs = runsText ? std::atoi(runsText) : 12;
    const char* seedText = std::getenv("TWOFLOORS_CRASH_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
    std::mt19937 random(seed);
    for (const Scenario& s : scenarios_) {
        const Reference ref = Record(s);
        // Half the kills anywhere in the run, half about the moments it writes its saves.
        std::uniform_real_distribution<double> anywhere(0, ref.seconds);
        std::uniform_real_distribution<double> saving(std::max(0.0, ref.firstMoment - 0.005), ref.lastMoment + 0.002);
        int midSave = 0;
        for (int i = 0; i < runs; ++i) {
            const double delay = i % 2 ? saving(random) : anywhere(random);
            const std::string what = s.name + ", killed after " + std::to_string(delay) + " s (TWOFLOORS_CRASH_SEED=" +
                                     std::to_string(seed) + ", kill " + std::to_string(i) + ")";
            const fs::path data = Fresh(s.name + "-random-" + std::to_string(i));
            const fs::path log = work_ / (s.name + "-random-" + std::to_string(i) + ".log");
            const pid_t pid = Start(With(s, data), {}, log);
            std::this_thread::sleep_for(std::chrono::duration<double>(delay));
            kill(pid, SIGKILL);
            const GameRun run = Finish(pid, log);
            EXPECT_TRUE(run.Killed() || run.ExitedWith(0)) << what << ": " << run.Describe() << "\n" << run.log;
            midSave += ExpectSound(data, ref, what) ? 1 : 0;
            fs::remove_all(data);
        }
        std::cout << s.name << ": " << runs << " random kills (TWOFLOORS_CRASH_SEED=" << seed << "), " << midSave
                  << " of them in the middle of a save\n";
    }
}

}  // namespace
