#include "Platform/Audio/ClipLibrary.h"

#include <optional>

#include "Platform/Audio/SoundFile.h"
#include "Platform/Log.h"

namespace tf {

AudioClip::AudioClip(std::string path, std::string file, int channels, int sampleRate, long frames)
    : path_(std::move(path)), file_(std::move(file)), channels_(channels), sampleRate_(sampleRate), frames_(frames) {
    const size_t slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

void AudioClip::PublishSamples(std::vector<std::int16_t> samples) {
    samples_ = std::move(samples);
    state_.store(kReady, std::memory_order_release);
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
    if (worker_.joinable()) worker_.join();
}

AudioClipPtr ClipLibrary::Load(std::string_view path) {
    if (const auto it = clips_.find(path); it != clips_.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    const std::string file = resources_.FindFile(path);
    std::optional<SoundFile> f;
    if (!file.empty()) f.emplace(file);
    if (!f || !f->ok()) {
        Log::Error("no sound clip at \"" + std::string(path) + "\"" + (file.empty() ? "" : " (" + file + " cannot be read)"));
    } else if (f->channels() < 1 || f->channels() > 2) {
        Log::Error("sound clip \"" + std::string(path) + "\" has " + std::to_string(f->channels()) +
                   " channels; only mono and stereo play");
    } else {
        clip = std::make_shared<AudioClip>(std::string(path), file, f->channels(), f->sampleRate(), f->frames());
    }
    f.reset();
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
#ifdef TWOFLOORS_SINGLE_THREADED
    // No worker thread in this build: the long clip decodes now.
    std::vector<std::int16_t> pcm;
    if (DecodeSoundFile(clip->file(), pcm)) clip->PublishSamples(std::move(pcm));
    else clip->MarkFailed();
    return;
#endif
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

void ClipLibrary::WaitForDecodes() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

}  // namespace tf
