#include "Platform/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "Platform/Log.h"

namespace tf {
namespace fs = std::filesystem;

DataFolder DataFolder::FromEnvironment(const std::string& overridePath) {
    if (!overridePath.empty()) return DataFolder(overridePath);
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
    if (ec && !fs::is_directory(path_)) {
        if (error) *error = ec.message();
        return false;
    }
    return true;
}

bool DataFolder::WriteAtomically(const std::string& fileName, std::span<const std::uint8_t> bytes,
                                 std::string* error) const {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        return false;
    };
    if (!EnsureExists(error)) return false;
    const std::string finalPath = Join(fileName);
    std::string tmp = finalPath + ".tmpXXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) return fail("cannot create a temporary file");
    size_t written = 0;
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
    const bool synced = ::fsync(fd) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;  // closed whatever fsync said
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
    if (const int dir = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);  // the rename itself must reach the disk
        ::close(dir);
    }
    return true;
}

std::string DataFolder::SetAside(const std::string& fileName, std::string* error) const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = fileName + ".damaged-" + stamp;
    for (int n = 1; Exists(target); ++n) target = fileName + ".damaged-" + stamp + "-" + std::to_string(n);
    // rename(2) moves a link itself, never what it leads to.
    if (::rename(Join(fileName).c_str(), Join(target).c_str()) != 0) {
        if (error) *error = std::strerror(errno);
        return {};
    }
    return target;
}

}  // namespace tf
