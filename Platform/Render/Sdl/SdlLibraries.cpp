/*
 * Starts SDL's core with no subsystem, then the PNG and font libraries, and stops them in reverse
 * order, the two add-ons before the SDL they build on.
 */
#include "Platform/Render/Sdl/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

namespace tf {

SdlLibraries::SdlLibraries() {
    if (SDL_Init(0) != 0) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) throw std::runtime_error(std::string("SDL_image: ") + IMG_GetError());
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

SdlLibraries::~SdlLibraries() {
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

}  // namespace tf
