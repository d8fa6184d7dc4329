#include "Platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tf {
namespace {

// What a file of this mode is, when it is not a regular file.
std::string NotRegular(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO (named pipe), not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

std::string TooLarge(unsigned long long size, const DataKind& kind) {
    std::string is = DescribeSize(size), most = DescribeSize(kind.maxBytes);
    if (is == most) {  // "16 MB, more than ... (16 MB)": just past the limit, the bytes tell
        is = std::to_string(size) + " bytes";
        most = std::to_string(kind.maxBytes) + " bytes";
    }
    return "is " + is + ", more than a " + std::string(kind.name) + " may hold (" + most + ")";
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Closes the descriptor on every path out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens `path` for reading without ever waiting (O_NONBLOCK: a FIFO with no writer would
// block the open itself), then checks what was opened, not what the name pointed at a moment
// before. `limit` is how many bytes the caller will read; a regular file larger than the
// kind allows is refused even when only its start is wanted.
std::optional<std::string> Read(const std::string& path, const DataKind& kind, std::size_t limit, bool whole,
                                std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    Descriptor d{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (d.fd < 0) return fail(Errno("cannot be opened"));
    struct stat st {};
    if (::fstat(d.fd, &st) != 0) return fail(Errno("cannot be examined"));
    if (!S_ISREG(st.st_mode)) return fail(NotRegular(st.st_mode));
    const auto size = static_cast<unsigned long long>(st.st_size);
    if (size > kind.maxBytes) return fail(TooLarge(size, kind));
    // The file may grow while it is read; never more than one byte past the limit is taken.
    const std::size_t cap = whole ? kind.maxBytes + 1 : limit;
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(std::min<unsigned long long>(size, cap)));
    std::size_t got = 0;
    while (got < cap) {
        if (got == bytes.size()) {
            if (bytes.size() >= cap) break;
            bytes.resize(std::min(cap, bytes.size() + 4096));
        }
        const ssize_t n = ::read(d.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(Errno("cannot be read"));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    if (whole && got > kind.maxBytes) return fail(TooLarge(got, kind));
    return bytes;
}

}  // namespace

std::string DataFileProblem(const std::string& path, const DataKind& kind) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Errno("cannot be opened");
    if (!S_ISREG(st.st_mode)) return NotRegular(st.st_mode);
    if (static_cast<unsigned long long>(st.st_size) > kind.maxBytes)
        return TooLarge(static_cast<unsigned long long>(st.st_size), kind);
    if (::access(path.c_str(), R_OK) != 0) return Errno("cannot be opened");
    return {};
}

std::optional<std::string> ReadDataFile(const std::string& path, const DataKind& kind, std::string* why) {
    return Read(path, kind, kind.maxBytes, true, why);
}

std::optional<std::string> ReadDataFileStart(const std::string& path, const DataKind& kind, std::size_t count,
                                             std::string* why) {
    return Read(path, kind, std::min(count, kind.maxBytes), false, why);
}

std::string DescribeSize(unsigned long long bytes) {
    if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
    int unit = 0;
    unsigned long long scale = 1024;
    while (unit < 3 && bytes >= scale * 1024) {
        scale *= 1024;
        ++unit;
    }
    // One decimal below ten units, so that 1.5 MB is not shown as the 1 MB it exceeds.
    const auto tenths = static_cast<unsigned long long>(static_cast<long double>(bytes) * 10 / scale);
    std::string out = std::to_string(tenths / 10);
    if (tenths < 100 && tenths % 10 != 0) out += "." + std::to_string(tenths % 10);
    return out + " " + kUnits[unit];
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

}  // namespace tf
