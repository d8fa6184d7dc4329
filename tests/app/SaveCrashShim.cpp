// Preloaded into the game by save_crash_test: stops the process with SIGKILL at one chosen
// moment of its save writing, or records every moment and every finished save.
//
// The moments of one save, in the order the data folder's atomic write reaches them:
//   write-before   the temporary file is made, nothing written yet
//   write-torn     half of the first write has reached the temporary file
//   fsync-before   the temporary file is whole but not synced
//   rename-before  synced, not yet renamed over the save
//   rename-after   renamed, the folder not yet synced
//   dirsync-after  the folder synced, just before the write returns
// Only calls on files in TWOFLOORS_CRASH_DIR count, so the game's other output is left alone.
//
// Environment:
//   TWOFLOORS_CRASH_DIR     the data folder (its real path, no trailing slash)
//   TWOFLOORS_CRASH_AT      N: the process is killed at the N-th moment (counted from 1)
//   TWOFLOORS_CRASH_RECORD  a folder: each moment is appended to its "moments" file as
//                           "<N> <moment> <monotonic seconds> <save name>", and each save is
//                           copied in whole, as "<save name>.<N>", just before its rename
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The path an open descriptor stands for, empty when unknown.
std::string PathOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char buf[4096];
    const ssize_t n = readlink(link, buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The file's name when the path lies directly in the data folder; empty otherwise.
std::string NameInDataFolder(const std::string& path) {
    const char* dir = Env("TWOFLOORS_CRASH_DIR");
    if (!dir) return {};
    const size_t len = std::strlen(dir);
    if (path.size() <= len + 1 || path.compare(0, len, dir) != 0 || path[len] != '/') return {};
    const std::string name = path.substr(len + 1);
    return name.find('/') == std::string::npos ? name : std::string();
}

bool IsDataFolder(const std::string& path) {
    const char* dir = Env("TWOFLOORS_CRASH_DIR");
    return dir && path == dir;
}

// The save a temporary file belongs to: "savedata.txt.tmpAbc123" -> "savedata.txt".
std::string SaveOf(const std::string& name) {
    const size_t at = name.find(".tmp");
    return at == std::string::npos ? name : name.substr(0, at);
}

void CopyInto(const std::string& from, const std::string& to) {
    using ReadFn = ssize_t (*)(int, void*, size_t);
    using WriteFn = ssize_t (*)(int, const void*, size_t);
    static const auto realRead = Next<ReadFn>("read");
    static const auto realWrite = Next<WriteFn>("write");
    const int in = open(from.c_str(), O_RDONLY);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char buf[65536];
    ssize_t n = 0;
    while (in >= 0 && out >= 0 && (n = realRead(in, buf, sizeof buf)) > 0) realWrite(out, buf, static_cast<size_t>(n));
    if (in >= 0) close(in);
    if (out >= 0) close(out);
}

long g_moment = 0;
std::string g_lastSave;  // the save whose folder sync comes next

// One moment reached: recorded, or the end of the process when it is the chosen one.
// Returns the moment's number.
long Reach(const char* moment, const std::string& save) {
    ++g_moment;
    if (const char* record = Env("TWOFLOORS_CRASH_RECORD")) {
        if (FILE* f = std::fopen((std::string(record) + "/moments").c_str(), "a")) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(f, "%ld %s %.6f %s\n", g_moment, moment, static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9,
                         save.c_str());
            std::fclose(f);
        }
    }
    if (const char* at = Env("TWOFLOORS_CRASH_AT"); at && std::atol(at) == g_moment) kill(getpid(), SIGKILL);
    return g_moment;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    using Fn = ssize_t (*)(int, const void*, size_t);
    static const auto real = Next<Fn>("write");
    const std::string name = NameInDataFolder(PathOf(fd));
    if (name.empty() || size == 0) return real(fd, data, size);
    // Written once per save: the codec hands the whole file to one write. A save written in
    // place, not through a temporary file, is counted (and torn) all the same.
    const std::string save = SaveOf(name);
    const long torn = Reach("write-before", save) + 1;
    const char* at = Env("TWOFLOORS_CRASH_AT");
    if (at && std::atol(at) == torn && size > 1) real(fd, data, size / 2);  // dies halfway
    Reach("write-torn", save);
    return real(fd, data, size);
}

int fsync(int fd) {
    using Fn = int (*)(int);
    static const auto real = Next<Fn>("fsync");
    const std::string path = PathOf(fd);
    if (IsDataFolder(path)) {
        const int result = real(fd);
        Reach("dirsync-after", g_lastSave);
        return result;
    }
    const std::string name = NameInDataFolder(path);
    if (!name.empty()) Reach("fsync-before", SaveOf(name));
    return real(fd);
}

int rename(const char* from, const char* to) {
    using Fn = int (*)(const char*, const char*);
    static const auto real = Next<Fn>("rename");
    const std::string name = NameInDataFolder(to);
    if (name.empty() || name.find(".damaged-") != std::string::npos) return real(from, to);
    const long n = Reach("rename-before", name);
    if (const char* record = Env("TWOFLOORS_CRASH_RECORD")) CopyInto(from, std::string(record) + "/" + name + "." + std::to_string(n));
    const int result = real(from, to);
    g_lastSave = name;
    Reach("rename-after", name);
    return result;
}

}  // extern "C"
