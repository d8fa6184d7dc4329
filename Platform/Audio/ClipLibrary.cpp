/*
 * Turns a resource path into a shared clip: finds the file, reads its header, and settles whether
 * the samples are decoded here, streamed later or left out. Load keeps its answer in clips_, null
 * included, so a bad path is searched for and reported once. A file still on its way is the
 * exception: it is not kept, and the next call looks again.
 */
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

// The samples are moved in before the release store, so a thread that sees kReady through an
// acquire load sees them complete.
void AudioClip::PublishSamples(std::vector<std::int16_t> samples) {
    samples_ = std::move(samples);
    state_.store(kReady, std::memory_order_release);
}

ClipLibrary::ClipLibrary(std::string resourcesDir, Samples samples)
    : resources_(std::move(resourcesDir)), samples_(samples) {}

AudioClipPtr ClipLibrary::Load(std::string_view path) {
    if (const auto it = clips_.find(path); it != clips_.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    const std::string file = resources_.FindFile(path);
    // On its way: nothing now, and nothing kept, so that it loads when asked again once in.
    if (file.empty() && resources_.Coming(path)) return nullptr;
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
    // Exactly 2.0 seconds still decodes whole; anything longer is marked and gets no samples here.
    if (clip->length() > kStreamedSeconds) {
        clip->MarkStreamed();
    } else {
        std::vector<std::int16_t> pcm;
        if (DecodeSoundFile(file, pcm)) clip->PublishSamples(std::move(pcm));
        else clip->MarkFailed();
    }
    return clip;
}

}  // namespace tf
