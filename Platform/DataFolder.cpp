/*
 * Picks the folder for saves and does the file work in it with POSIX calls. Reads go through
 * ReadDataFile and its size limits; writes and locks first create the folder, and a replaced or
 * set-aside file is reported through one callback shared by the process. Failures come back as a
 * return value plus an optional text, often built from errno. WriteAtomically takes no lock
 * itself, so a caller that merges saves calls Lock first and keeps the result alive until the
 * write has returned.
 */
#include "Platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "Platform/Log.h"

namespace tf {
namespace fs = std::filesystem;

namespace {
void (*g_onChanged)(const std::string& folder) = nullptr;
}  // namespace

DataFolder DataFolder::FromEnvironment(const std::string& overridePath) {
    if (!overridePath.empty()) return DataFolder(overridePath);
    // A relative XDG_DATA_HOME is passed over as if unset; otherwise the saves would move with the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return DataFolder((fs::path(xdg) / "twofloors").string());
    const char* home = std::getenv("HOME");
    if (home && *home) return DataFolder((fs::path(home) / ".local" / "share" / "twofloors").string());
    // No home to keep them in: under the folder the game was started in, said where.
    std::error_code ec;
    const fs::path here = fs::absolute(".", ec).lexically_normal();
    const std::string path = ((ec ? fs::path(".") : here) / ".local" / "share" / "twofloors").string();
    Log::Info("saves: neither XDG_DATA_HOME nor HOME is set; the save files go to " + path +
              " (--data-dir chooses another folder)");
    return DataFolder(path);
}

// An absolute fileName would replace path_ altogether, as the path operator / does, so names must
// be relative.
std::string DataFolder::Join(const std::string& fileName) const { return (fs::path(path_) / fileName).string(); }

bool DataFolder::Exists(const std::string& fileName) const {
    struct stat st {};
    return ::lstat(Join(fileName).c_str(), &st) == 0;
}

std::optional<std::vector<std::uint8_t>> DataFolder::Read(const std::string& fileName, std::string* error,
                                                          const DataKind& kind) const {
    std::string why;
    const std::optional<std::string> text = ReadDataFile(Join(fileName), kind, &why);
    if (!text) {
        if (error) *error = why;
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool DataFolder::EnsureExists(std::string* error) const {
    std::error_code ec;
    fs::create_directories(path_, ec);
    // The error counts only if no folder is there afterwards.
    if (ec && !fs::is_directory(path_)) {
        if (error) *error = "cannot create the folder " + path_ + ": " + ec.message();
        return false;
    }
    return true;
}

bool DataFolder::WriteAtomically(const std::string& fileName, std::span<const std::uint8_t> bytes,
                                 std::string* error) const {
    const std::string finalPath = Join(fileName);
    // mkstemp overwrites the six X's in place, so from then on tmp holds the real name that the
    // messages, unlink and rename use.
    std::string tmp = finalPath + ".tmpXXXXXX";
    // Reads errno at the moment it is called, so each cleanup before it has to save and restore
    // errno.
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + " " + tmp + ": " + std::strerror(errno);
        return false;
    };
    if (!EnsureExists(error)) return false;
    const int fd = mkstemp(tmp.data());
    if (fd < 0) return fail("cannot create a temporary file");
    size_t written = 0;
    // write may take only part: of 300 bytes it may accept 200, and the next round offers the last
    // 100 from offset 200. An empty span skips the loop and gives an empty file.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return fail("write failed");
        }
        written += static_cast<size_t>(n);
    }
    // The bytes must be on disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    const bool synced = ::fsync(fd) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;  // closed whatever fsync said
    // close may have changed errno; the sync's error is the one to report if both failed.
    if (!synced) errno = syncErrno;
    if (!synced || !closed) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("sync failed");
    }
    ::chmod(tmp.c_str(), 0644);  // mkstemp makes 0600; saves are ordinary files
    if (::rename(tmp.c_str(), finalPath.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("rename failed");
    }
    // The new file is already in place here, so failing to open or sync the folder does not fail
    // the write.
    if (const int dir = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);  // the rename itself must reach the disk
        ::close(dir);
    }
    if (g_onChanged) g_onChanged(path_);
    return true;
}

std::string DataFolder::SetAside(const std::string& fileName, std::string* error) const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = fileName + ".damaged-" + stamp;
    // rename would replace an existing target, so a second file set aside in the same second gets
    // "-1", a third "-2". Exists also counts dangling links as taken.
    for (int n = 1; Exists(target); ++n) target = fileName + ".damaged-" + stamp + "-" + std::to_string(n);
    // rename(2) moves a link itself, never what it leads to.
    if (::rename(Join(fileName).c_str(), Join(target).c_str()) != 0) {
        if (error) *error = std::strerror(errno);
        return {};
    }
    if (g_onChanged) g_onChanged(path_);
    return target;
}

void DataFolder::SetOnChanged(void (*onChanged)(const std::string& folder)) { g_onChanged = onChanged; }

// Releases the lock held so far before taking over the other's; other is left at -1, so its
// destructor closes nothing.
FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

FolderLock DataFolder::Lock(const std::string& lockFile, std::string* error, double timeoutSeconds) const {
    if (!EnsureExists(error)) return {};
    const std::string path = Join(lockFile);
    // O_NOFOLLOW refuses a link under the lock's name, O_NONBLOCK keeps a FIFO there from stalling
    // the open, and O_CLOEXEC keeps a program started later from holding the lock through an
    // inherited descriptor.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    // flock needs no write access, so a lock file that already exists can still be locked in a
    // read-only folder.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (error) *error = "cannot open the lock " + path + ": " + std::strerror(errno);
        return {};
    }
    // Owns fd from here, so the early returns below close it. It reports held() before flock has
    // succeeded, which is why failures return a fresh empty lock.
    FolderLock lock(fd);
    // Polled rather than waited on, so that a copy stopped while it holds the lock delays a
    // save by a bounded time instead of freezing the game.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // Tried at least once, even with a zero timeout. Each Lock opens the file anew, so a second
    // one in this same process waits as well.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            if (error) *error = "cannot lock " + path + ": " + std::strerror(errno);
            return {};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            if (error) *error = "another process has held " + path + " for " + std::to_string(static_cast<int>(timeoutSeconds)) + " s";
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return lock;
}

std::string DataFolder::WriteProblem() const {
    // The folder, or else the nearest folder above it that exists (where it would be made).
    fs::path at = fs::path(path_).lexically_normal();
    if (at.empty()) at = ".";
    for (;;) {
        struct stat st {};
        if (::stat(at.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return at.string() + " is a file, not a folder";
            if (::access(at.c_str(), W_OK | X_OK) != 0) return at.string() + ": " + std::strerror(errno);
            struct statvfs fsst {};
            if (::statvfs(at.c_str(), &fsst) == 0) {
                if (fsst.f_flag & ST_RDONLY) return at.string() + ": " + std::strerror(EROFS);
                // Root may use the reserved blocks that f_bavail leaves out.
                if ((::geteuid() == 0 ? fsst.f_bfree : fsst.f_bavail) == 0) return at.string() + ": " + std::strerror(ENOSPC);
            }
            return {};
        }
        // ENOTDIR means something above is not a folder: for "/x/f/data" with a file at "/x/f",
        // the climb reaches "/x/f" and names it.
        if (errno != ENOENT && errno != ENOTDIR) return at.string() + ": " + std::strerror(errno);
        // "/x/data" climbs to "/x", then "/"; a relative "a/b" climbs to "a", then ".". From "."
        // the result is "." again, which ends the loop below.
        const fs::path up = at.has_relative_path() && at.has_parent_path() && at.parent_path() != at ? at.parent_path() : fs::path(".");
        if (up == at) return at.string() + ": " + std::strerror(ENOENT);
        at = up;
    }
}

}  // namespace tf
