#pragma once
// Files on their way. A browser page shows the menu before the larger files are downloaded;
// until one is in, the engine treats it as coming, not missing: a scene whose file is coming
// waits to load, and a sound or picture asked for is not loaded yet (no error, nothing kept),
// so that it is read once it is in. On the desktop nothing is ever coming and all of this is
// a no-op. Process-wide, since every reader of the resources folder consults it; main thread.
#include <string>
#include <string_view>
#include <vector>

namespace tf::late_files {

/// From now on these files (full paths, as Resources::FindFile gives them) are coming; a file
/// already there is not.
void Expect(const std::vector<std::string>& files);
/// True while `file` is coming: that full path, or, as resources are found by name without an
/// extension, that path followed by "." and an extension.
bool Coming(std::string_view file);
/// True while any file is coming.
bool AnyComing();
/// The files now there stop coming. Returns true when one did.
bool Arrived();
/// Nothing is coming any more: a file not there is missing, as on the desktop (the page could
/// not fetch the rest).
void GiveUp();
/// Grows with every Arrived() that brought a file: a folder listing made before may lack it.
unsigned Generation();

}  // namespace tf::late_files
