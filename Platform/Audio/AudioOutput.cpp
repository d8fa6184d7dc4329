#include "Platform/Audio/AudioOutput.h"

#include "Platform/Audio/OpenAlAudio.h"
#include "Platform/Audio/SilentAudio.h"
#include "Platform/Log.h"

namespace tf {

std::unique_ptr<AudioBackend> OpenAudioOutput(std::string resourcesDir) {
    if (auto openal = OpenAlAudio::Open(resourcesDir)) return openal;
    Log::Info("audio: no output device could be opened; the game runs without sound");
    return std::make_unique<SilentAudio>(std::move(resourcesDir));
}

}  // namespace tf
