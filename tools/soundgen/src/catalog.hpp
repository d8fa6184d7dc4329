#pragma once

#include <filesystem>
#include <ostream>

namespace twofloors::soundgen {

// Renders every music track and effect the game loads, under outDir/BGM and outDir/SE,
// and logs one line of figures per file.
void writeAllClips(const std::filesystem::path& outDir, std::ostream& log);

} // namespace twofloors::soundgen
