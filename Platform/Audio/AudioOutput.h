#pragma once
// Choosing the audio backend at start-up.
#include <memory>
#include <string>

#include "Platform/Audio/AudioBackend.h"

namespace tf {

/// Set (to anything) in the environment, the sound libraries (OpenAL, ALSA) print their own
/// messages again; otherwise only the game's own audio lines are on stderr.
inline constexpr const char* kAudioDebugVariable = "TWOFLOORS_AUDIO_DEBUG";

/// The default output device through OpenAL, or, when none can be opened, the silent backend
/// with one log line saying so. Never fails. Clips come from `resourcesDir`.
std::unique_ptr<AudioBackend> OpenAudioOutput(std::string resourcesDir);

}  // namespace tf
