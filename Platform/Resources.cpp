/*
 * Finds files under root_ by a path that may leave off the extension. LoadText goes through
 * FindFile, which searches a sorted listing kept per folder until late_files reports a new
 * generation. A miss comes back as an empty string or nullopt.
 */
#include "Platform/Resources.h"

#include <algorithm>
#include <filesystem>

#include "Platform/LateFiles.h"

namespace tf {
namespace fs = std::filesystem;

const std::vector<std::string>& Resources::Listing(const std::string& dir) const {
    if (listedAt_ != late_files::Generation()) {  // files arrived since: listed again
        listings_.clear();
        listedAt_ = late_files::Generation();
    }
    auto it = listings_.find(dir);
    if (it != listings_.end()) return it->second;
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code a missing folder gives an empty listing instead of an exception, and
    // that is cached too.
    for (fs::directory_iterator d(fs::path(root_) / dir, ec), end; !ec && d != end; d.increment(ec))
        if (d->is_regular_file(ec)) names.push_back(d->path().filename().string());
    std::sort(names.begin(), names.end());  // the same file wins on every machine
    // Map entries stay put when others are added, so the reference holds until the listings are
    // cleared.
    return listings_.emplace(dir, std::move(names)).first->second;
}

std::string Resources::FindFile(std::string_view path) const {
    // Any ".." is refused, even inside a name such as "a..b".
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) return {};
    const size_t slash = path.rfind('/');
    const std::string dir(slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash));
    const std::string_view stem = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (const std::string& name : Listing(dir)) {
        const bool exact = name == stem;
        // Just one extension may be missing: "x" finds "x.json" but not "x.tar.gz", which "x.tar"
        // finds.
        const bool withExtension = name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 &&
                                   name[stem.size()] == '.' && name.find('.', stem.size() + 1) == std::string::npos;
        if (exact || withExtension) return (fs::path(root_) / dir / name).string();
    }
    return {};
}

bool Resources::Coming(std::string_view path) const {
    // Refuses the same paths as FindFile, so a path that can never be found is not reported as
    // coming.
    if (!late_files::AnyComing() || path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) return false;
    return late_files::Coming((fs::path(root_) / path).string());
}

std::optional<std::string> Resources::LoadText(std::string_view path, const DataKind& kind, std::string* why) const {
    const std::string file = FindFile(path);
    if (file.empty()) {
        if (why) *why = "no resource \"" + std::string(path) + "\" under " + root_;
        return std::nullopt;
    }
    std::string problem;
    auto text = ReadDataFile(file, kind, &problem);
    if (!text && why) *why = file + ": the " + std::string(kind.name) + " " + problem;
    return text;
}

}  // namespace tf
