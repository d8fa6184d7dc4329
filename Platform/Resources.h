#pragma once
// Packaged resources by path under the resources folder: "Datas/TalkDatas/black_start" finds
// the file whatever its extension. A missing resource is an empty result, never an error.
// Only regular files are resources (a FIFO or a link to a device in the folder is none).
// A resource still on its way (Platform/LateFiles.h) is not found until it is in.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/DataFile.h"

namespace tf {

class Resources {
public:
    explicit Resources(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }
    /// Full file path of the resource, or empty when there is none. A path naming a file
    /// exactly ("Datas/x.json") is found as well. Paths that climb out ("..") find nothing.
    std::string FindFile(std::string_view path) const;
    /// The whole text of the resource, or nothing: when there is none, or when its file cannot
    /// be read as `kind` (not a regular file, larger than the kind allows); `why` says which.
    /// True while the resource is on its way (Platform/LateFiles.h): not there yet, but no error.
    bool Coming(std::string_view path) const;
    std::optional<std::string> LoadText(std::string_view path, const DataKind& kind = kTextResource,
                                        std::string* why = nullptr) const;

private:
    const std::vector<std::string>& Listing(const std::string& dir) const;
    std::string root_;
    mutable std::map<std::string, std::vector<std::string>, std::less<>> listings_;
    mutable unsigned listedAt_ = 0;  ///< late_files::Generation() the listings were made at
};

}  // namespace tf
