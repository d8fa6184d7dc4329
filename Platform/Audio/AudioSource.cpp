#include "Platform/Audio/AudioSource.h"

#include <map>
#include <memory>

#include "Platform/Audio/SilentAudio.h"
#include "Platform/World.h"

namespace tf {

AudioBackend& AudioOf(World& world) {
    if (auto* backend = world.GetService<AudioBackend>()) return *backend;
    // One stand-in per resources folder, alive to the end of the program: sources of worlds
    // already gone may still give their ids back to it.
    static std::map<std::string, std::unique_ptr<SilentAudio>> standIns;
    auto& silent = standIns[world.config().resourcesDir];
    if (!silent) silent = std::make_unique<SilentAudio>(world.config().resourcesDir, SilentAudio::Clock::Steady);
    return *silent;
}

AudioClipPtr LoadAudioClip(World& world, std::string_view path) { return AudioOf(world).LoadClip(path); }

void AudioSource::Awake() {
    backend_ = &AudioOf(world());
    id_ = backend_->CreateSource();
    if (!clip_ && !clipPath_.empty()) clip_ = backend_->LoadClip(clipPath_);
    clipComing_ = !clip_ && !clipPath_.empty() && world().resources().Coming(clipPath_);
    backend_->SetClip(id_, clip_);
    backend_->SetLoop(id_, loop_);
    backend_->SetPitch(id_, pitch_);
    backend_->SetVolume(id_, volume_);
    backend_->SetMute(id_, mute_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (backend_) backend_->DestroySource(id_);
    // With the pointer cleared, a later Stop or setter cannot reach the id just given back.
    backend_ = nullptr;
    id_ = 0;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    clipComing_ = false;
    if (backend_) backend_->SetClip(id_, clip_);
}

void AudioSource::Play(float fadeInSeconds) {
    if (clipComing_ && backend_ && !world().resources().Coming(clipPath_)) SetClip(backend_->LoadClip(clipPath_));
    if (backend_) backend_->Play(id_, fadeInSeconds);
}

void AudioSource::Stop() {
    if (backend_) backend_->Stop(id_);
}

bool AudioSource::isPlaying() const { return backend_ && backend_->IsPlaying(id_); }

void AudioSource::SetLoop(bool on) {
    loop_ = on;
    if (backend_) backend_->SetLoop(id_, on);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (backend_) backend_->SetPitch(id_, pitch);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    if (backend_) backend_->SetVolume(id_, volume);
}

void AudioSource::SetMute(bool on) {
    mute_ = on;
    if (backend_) backend_->SetMute(id_, on);
}

SourceReport AudioSource::Report() const { return backend_ ? backend_->Report(id_) : SourceReport{}; }

}  // namespace tf
