#pragma once
// Files the run writes by name (--record, --screenshot, a script's screenshots) replace
// what is there through a rename; only a regular file may be replaced so.
#include <string>
#include <vector>

/// Why `path` must not be written over: "is a device, not a regular file", "is a symbolic
/// link, not a regular file"; empty when nothing is there or it is a regular file. The name
/// itself is looked at, a link is never followed.
std::string OutputTargetProblem(const std::string& path);

/// The first of `targets` (option or command, path) that must not be written over, as an
/// error line ("--record /dev/full: is a device, not a regular file; it is left as it is"),
/// or empty when every one may be.
std::string RefusedOutputTarget(const std::vector<std::pair<std::string, std::string>>& targets);
