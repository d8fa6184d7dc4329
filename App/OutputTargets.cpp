/*
 * Decides whether a path may be replaced by an output file. OutputTargetProblem sorts one path by
 * its file type, and RefusedOutputTarget runs it over a list and stops at the first path with a
 * problem.
 */
#include "App/OutputTargets.h"

#include <sys/stat.h>

std::string OutputTargetProblem(const std::string& path) {
    struct stat st {};
    // lstat reports a link itself, where stat would report the file it leads to.
    if (::lstat(path.c_str(), &st) != 0) return {};  // nothing there (or not reachable: the write says why)
    const mode_t m = st.st_mode;
    if (S_ISREG(m)) return {};
    if (S_ISLNK(m)) return "is a symbolic link, not a regular file";
    if (S_ISDIR(m)) return "is a folder, not a file";
    if (S_ISFIFO(m)) return "is a FIFO (named pipe), not a regular file";
    if (S_ISCHR(m) || S_ISBLK(m)) return "is a device, not a regular file";
    if (S_ISSOCK(m)) return "is a socket, not a regular file";
    return "is not a regular file";
}

std::string RefusedOutputTarget(const std::vector<std::pair<std::string, std::string>>& targets) {
    for (const auto& [what, path] : targets)
        if (const std::string why = OutputTargetProblem(path); !why.empty())
            return what + " " + path + ": " + why + "; it is left as it is, give the name of a regular file";
    return {};
}
