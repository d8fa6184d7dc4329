#include "Platform/Audio/AudioOutput.h"

#ifdef __linux__
#include <dlfcn.h>
#endif

#include <cstdlib>

#include "Platform/Audio/OpenAlAudio.h"
#include "Platform/Audio/SilentAudio.h"
#include "Platform/Log.h"

namespace tf {

// --- the libraries' own logging ---

namespace {
#ifdef __linux__  // ALSA is Linux's; the browser build's OpenAL says nothing of its own
// ALSA's error handler type: (file, line, function, err, fmt, ...).
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card OpenAL and the ALSA library under it print a dozen lines of their own
// before the game's one clear line. They are quiet unless TWOFLOORS_AUDIO_DEBUG is set.
void QuietAudioLibraries() {
    const char* debug = std::getenv(kAudioDebugVariable);
    if (debug && *debug) return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // read when OpenAL first starts; a value set by hand stays
    // OpenAL opens ALSA itself; opened here first, it is the same library, so its error
    // handler set now is the one OpenAL's calls reach. Kept open for the rest of the run.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
    }
}
#else
void QuietAudioLibraries() {}
#endif
}  // namespace

// --- choosing the backend ---

std::unique_ptr<AudioBackend> OpenAudioOutput(std::string resourcesDir) {
    QuietAudioLibraries();
    if (auto openal = OpenAlAudio::Open(resourcesDir)) return openal;
    Log::Info("audio: no output device could be opened; the game runs without sound");
    return std::make_unique<SilentAudio>(std::move(resourcesDir));
}

}  // namespace tf
