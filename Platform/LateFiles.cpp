/*
 * Keeps one process-wide sorted set of awaited paths, filled by Expect and emptied by Arrived or
 * GiveUp, with a counter that changes whenever entries leave it.
 */
#include "Platform/LateFiles.h"

#include <filesystem>
#include <set>

namespace tf::late_files {
namespace {

std::set<std::string, std::less<>>& ComingFiles() {
    static std::set<std::string, std::less<>> files;
    return files;
}
unsigned g_generation = 0;

bool IsThere(const std::string& file) {
    // With an error code, a failed lookup counts as not there instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

void Expect(const std::vector<std::string>& files) {
    for (const std::string& f : files)
        if (!IsThere(f)) ComingFiles().insert(f);
}

bool Coming(std::string_view file) {
    const auto& files = ComingFiles();
    if (files.empty() || file.empty()) return false;
    const auto it = files.lower_bound(file);
    if (it == files.end() || it->compare(0, file.size(), file) != 0) return false;
    if (it->size() == file.size()) return true;
    // Paths sharing the prefix are neighbours in the set, but the first need not match: for "a/b",
    // "a/b-x.png" sorts before "a/b.png". Only the latter counts; "a/b.c.png" has a second dot and
    // is passed over.
    for (auto at = it; at != files.end() && at->compare(0, file.size(), file) == 0; ++at) {
        const std::string_view rest = std::string_view(*at).substr(file.size());
        if (rest.size() > 1 && rest.front() == '.' && rest.find_first_of("./", 1) == std::string_view::npos) return true;
    }
    return false;
}

bool AnyComing() { return !ComingFiles().empty(); }

bool Arrived() {
    const size_t before = ComingFiles().size();
    std::erase_if(ComingFiles(), IsThere);
    if (ComingFiles().size() == before) return false;
    ++g_generation;
    return true;
}

void GiveUp() {
    if (ComingFiles().empty()) return;
    ComingFiles().clear();
    ++g_generation;
}

unsigned Generation() { return g_generation; }

}  // namespace tf::late_files
