#pragma once
// Choosing the audio backend at start-up.
#include <memory>
#include <string>

#include "Platform/Audio/AudioBackend.h"

namespace tf {

/// The default output device through OpenAL, or, when none can be opened, the silent backend
/// with one log line saying so. Never fails. Clips come from `resourcesDir`.
std::unique_ptr<AudioBackend> OpenAudioOutput(std::string resourcesDir);

}  // namespace tf
