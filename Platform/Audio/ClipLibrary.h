#pragma once
// Sound resources by path (WAV and Ogg Vorbis, read through SoundFile), each loaded once and
// kept. Short clips decode at once; long ones (music) stream: they keep only their header and
// are read from their files as they play (MusicStream), so that no frame decodes a track.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Resources.h"

namespace tf {

class ClipLibrary {
public:
    /// Whether clips get their samples (an output) or only their format and length (silence);
    /// Stream decodes short clips and leaves long ones to be streamed.
    enum class Samples { HeaderOnly, Stream };
    /// Clips longer than this many seconds stream.
    static constexpr double kStreamedSeconds = 2.0;

    ClipLibrary(std::string resourcesDir, Samples samples);
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    /// The clip at resource path `path` ("SE/yes", "BGM/velun_menu"; any file extension), or
    /// null when there is none or it cannot be read or has more than two channels (an error
    /// line, once per path). Main thread. Reading a header costs about a millisecond.
    AudioClipPtr Load(std::string_view path);

private:
    Resources resources_;
    Samples samples_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;  // null: known missing
};

}  // namespace tf
