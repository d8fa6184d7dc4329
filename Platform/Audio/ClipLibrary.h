#pragma once
// Sound resources by path (WAV and Ogg Vorbis, read through SoundFile), each loaded once and
// kept. Short clips decode at once; long ones (music) decode on a worker thread so that no
// frame waits for them: such a clip can be played at once and sounds as soon as its samples
// are there. Or long ones stream: they keep only their header and are
// read from their files as they play (MusicStream).
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/SoundFile.h"
#include "Platform/Resources.h"

namespace tf {

class ClipLibrary {
public:
    /// Whether clips get their samples (an output) or only their format and length (silence);
    /// Stream decodes short clips and leaves long ones to be streamed.
    enum class Samples { HeaderOnly, Decode, Stream };
    /// Clips longer than this many seconds decode on the worker thread (or stream).
    static constexpr double kWorkerSeconds = 2.0;

    ClipLibrary(std::string resourcesDir, Samples samples);
    /// Waits for the clip being decoded, drops the rest of the queue.
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    /// The clip at resource path `path` ("SE/yes", "BGM/velun_menu"; any file extension), or
    /// null when there is none or it cannot be read or has more than two channels (an error
    /// line, once per path). Main thread. Reading a header costs about a millisecond.
    AudioClipPtr Load(std::string_view path);
    /// Blocks until every queued decode has finished (tests, benchmarks, never a frame).
    void WaitForDecodes();

private:
    void Work();
    void Queue(std::shared_ptr<AudioClip> clip);

    Resources resources_;
    Samples samples_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;  // null: known missing

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::shared_ptr<AudioClip>> queue_;
    bool busy_ = false, quit_ = false;
    std::thread worker_;  // started with the first long clip
};

}  // namespace tf
