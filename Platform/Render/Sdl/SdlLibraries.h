#pragma once
// SDL, SDL_image (PNG) and SDL_ttf started for as long as this object lives. Nothing here
// needs a display: the window starts SDL's video part itself.
namespace tf {

class SdlLibraries {
public:
    /// Throws std::runtime_error with SDL's message when a library cannot start.
    SdlLibraries();
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};

}  // namespace tf
