#pragma once
// Reading data files (scenes, prefabs, talks, maps, scripts, images, fonts, saves) safely:
// only regular files are opened, never more than the limit of their kind is read, and a
// file that cannot be used says why in words. Opening never blocks (a FIFO is refused, not
// waited on), and a file that claims to be huge is refused before anything is allocated.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

/// What a file is read as: its name in messages and the most bytes such a file may hold.
struct DataKind {
    std::string_view name;  ///< "scene file", "save file", ...
    std::size_t maxBytes;
};

// The limits sit far above the largest real file of each kind (scenes are tens of KB, saves
// a few hundred bytes, the CJK fonts about 20 MB) and far below what would hurt.
inline constexpr DataKind kSceneFile{"scene file", 16u << 20};
inline constexpr DataKind kPrefabFile{"prefab", 4u << 20};
inline constexpr DataKind kTalkFile{"talk", 4u << 20};
inline constexpr DataKind kAnimatorFile{"animation controller", 1u << 20};
inline constexpr DataKind kMapFile{"map", 16u << 20};
inline constexpr DataKind kTextResource{"text resource", 4u << 20};
inline constexpr DataKind kScriptFile{"input script", 16u << 20};  // a window's recording: some 40 bytes a frame
inline constexpr DataKind kImageFile{"image", 32u << 20};
inline constexpr DataKind kFontFile{"font", 64u << 20};
inline constexpr DataKind kSaveFile{"save file", 1u << 20};

/// Why `path` cannot be read as `kind` ("is a folder, not a file", "is 600 MB, more than a
/// save file may hold (1 MB)", "cannot be opened: No such file or directory"); empty when
/// it can. Looks only (stat), for libraries that open files by name themselves.
std::string DataFileProblem(const std::string& path, const DataKind& kind);

/// The whole file, or nothing with the reason in `why` (worded as DataFileProblem's). A
/// symbolic link is followed; what it leads to must be a regular file too.
std::optional<std::string> ReadDataFile(const std::string& path, const DataKind& kind, std::string* why = nullptr);

/// The first `count` bytes of the file (fewer when it is shorter), under the same checks:
/// enough to read an image's header without reading its pixels.
std::optional<std::string> ReadDataFileStart(const std::string& path, const DataKind& kind, std::size_t count,
                                             std::string* why = nullptr);

/// "12 bytes", "40 KB", "600 MB": a size for messages.
std::string DescribeSize(unsigned long long bytes);

/// `text` without a UTF-8 byte-order mark at its start (some editors write one).
std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace tf
