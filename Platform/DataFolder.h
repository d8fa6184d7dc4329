#pragma once
// The game's private data folder and safe file writes in it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Platform/DataFile.h"

namespace tf {

/// An advisory lock (flock) on a lock file, held while the object lives. Copies of the game on
/// one folder take it around a read-merge-write of their saves, so that neither writes back
/// a file over what the other has just written.
class FolderLock {
public:
    FolderLock() = default;
    explicit FolderLock(int fd) : fd_(fd) {}
    FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

class DataFolder {
public:
    /// `overridePath` (from --data-dir) wins; else $XDG_DATA_HOME/twofloors, else
    /// ~/.local/share/twofloors. The folder is created when first needed, not here.
    static DataFolder FromEnvironment(const std::string& overridePath = {});
    explicit DataFolder(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    /// The folder joined with a file name.
    std::string Join(const std::string& fileName) const;
    /// Something of that name is there: a file, but also a folder, a FIFO or a link, even one
    /// that leads nowhere (a save of that name that cannot be read, rather than no save).
    bool Exists(const std::string& fileName) const;
    /// The whole file, or nothing when it is absent or cannot be read as `kind` (not a regular
    /// file, larger than the kind allows; DataFile.h); `error` says why.
    std::optional<std::vector<std::uint8_t>> Read(const std::string& fileName, std::string* error = nullptr,
                                                  const DataKind& kind = kSaveFile) const;
    /// Replaces the file as a whole: writes a temporary file in the same folder, flushes and
    /// syncs it, renames it over the old one and syncs the folder, so that a crash leaves
    /// either the old file or the new one. Creates the folder if needed. False on failure.
    bool WriteAtomically(const std::string& fileName, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr) const;
    /// Renames a damaged file aside ("name.damaged-YYYYmmdd-HHMMSS"), never deleting it; a
    /// link is moved itself, what it leads to is left alone. Returns the new name, or empty on
    /// failure with the reason in `error`.
    std::string SetAside(const std::string& fileName, std::string* error = nullptr) const;
    /// Takes the exclusive lock on `lockFile` in the folder (the folder and the empty file are
    /// created when needed; nothing is ever written in it). Waits at most `timeoutSeconds` for
    /// another process that holds it; a lock not held (a read-only folder, a process that
    /// never lets go) says why in `error`, and the caller goes on without it.
    FolderLock Lock(const std::string& lockFile, std::string* error = nullptr, double timeoutSeconds = 10) const;
    /// Why nothing can be written in the folder ("/x/data is a file, not a folder", "/x:
    /// Read-only file system", "/x: No space left on device"), or empty when it can. Only
    /// looks: nothing is created.
    std::string WriteProblem() const;

    /// Called after every file a DataFolder has replaced or set aside, with the folder's path:
    /// a platform that keeps files in memory until it copies them out (the browser's storage)
    /// persists them there. Main thread; nothing by default.
    static void SetOnChanged(void (*onChanged)(const std::string& folder));

private:
    bool EnsureExists(std::string* error) const;
    std::string path_;
};

}  // namespace tf
