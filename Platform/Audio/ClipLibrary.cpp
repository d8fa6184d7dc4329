/*
 * Finds sound files, reads their headers with libsndfile and, unless only headers are wanted,
 * arranges for their samples. Load caches its result by path; short clips are decoded before it
 * returns, while longer ones are either marked as streamed or queued for a single worker thread
 * started on first need. The mutex guards the queue and the quit and busy flags, while a clip's
 * finished state reaches other threads through its atomic.
 */
#include "Platform/Audio/ClipLibrary.h"

#include <sndfile.h>

#include "Platform/Log.h"

namespace tf {

AudioClip::AudioClip(std::string path, std::string file, int channels, int sampleRate, long frames)
    : path_(std::move(path)), file_(std::move(file)), channels_(channels), sampleRate_(sampleRate), frames_(frames) {
    const size_t slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

void AudioClip::PublishSamples(std::vector<std::int16_t> samples) {
    // The samples must be in place before the release store: a thread that sees kReady through the
    // acquire load may then read them without a lock.
    samples_ = std::move(samples);
    state_.store(kReady, std::memory_order_release);
}

bool DecodeSoundFile(const std::string& file, std::vector<std::int16_t>& out) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) return false;
    // sf_readf_short counts frames, not single values, so a stereo file of 100 frames needs 200
    // elements.
    out.assign(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels), 0);
    const sf_count_t got = sf_readf_short(f, out.data(), info.frames);
    sf_close(f);
    if (got < 0) return false;
    out.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));  // a short read keeps what it got
    return true;
}

ClipLibrary::ClipLibrary(std::string resourcesDir, Samples samples)
    : resources_(std::move(resourcesDir)), samples_(samples) {}

ClipLibrary::~ClipLibrary() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // The worker uses this object's members, so it must end first; a decode under way runs to its
    // end, while queued ones have been dropped.
    if (worker_.joinable()) worker_.join();
}

AudioClipPtr ClipLibrary::Load(std::string_view path) {
    if (const auto it = clips_.find(path); it != clips_.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    const std::string file = resources_.FindFile(path);
    SF_INFO info{};
    SNDFILE* f = file.empty() ? nullptr : sf_open(file.c_str(), SFM_READ, &info);
    if (!f) {
        Log::Error("no sound clip at \"" + std::string(path) + "\"" + (file.empty() ? "" : " (" + file + " cannot be read)"));
    } else if (info.channels < 1 || info.channels > 2) {
        Log::Error("sound clip \"" + std::string(path) + "\" has " + std::to_string(info.channels) +
                   " channels; only mono and stereo play");
    } else {
        clip = std::make_shared<AudioClip>(std::string(path), file, info.channels, info.samplerate,
                                           static_cast<long>(info.frames));
    }
    if (f) sf_close(f);
    // Failures are stored too, as null, so a missing clip is searched for and logged only once.
    clips_.emplace(std::string(path), clip);
    if (!clip || samples_ == Samples::HeaderOnly) return clip;
    if (clip->length() > kWorkerSeconds) {
        if (samples_ == Samples::Stream) clip->MarkStreamed();
        else Queue(clip);
    } else {
        std::vector<std::int16_t> pcm;
        if (DecodeSoundFile(file, pcm)) clip->PublishSamples(std::move(pcm));
        else clip->MarkFailed();
    }
    return clip;
}

void ClipLibrary::Queue(std::shared_ptr<AudioClip> clip) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(clip));
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

void ClipLibrary::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
        if (quit_) return;
        std::shared_ptr<AudioClip> clip = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop; otherwise WaitForDecodes could find the queue empty
        // while this clip is still undecoded.
        busy_ = true;
        lock.unlock();
        std::vector<std::int16_t> pcm;
        const bool ok = DecodeSoundFile(clip->file(), pcm);
        if (ok) clip->PublishSamples(std::move(pcm));
        else clip->MarkFailed();
        if (!ok) Log::Error("sound clip \"" + clip->path() + "\" cannot be decoded");
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

// A failed decode also ends the wait, so a clip may still have no samples afterwards.
void ClipLibrary::WaitForDecodes() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

}  // namespace tf
