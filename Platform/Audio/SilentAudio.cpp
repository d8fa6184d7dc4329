// The silent backend; what it supports and what not is listed in SilentAudio.h.
#include "Platform/Audio/SilentAudio.h"

namespace tf {

// HeaderOnly lets a clip carry its name and length without samples, which is all the timing here
// needs.
SilentAudio::SilentAudio(std::string resourcesDir, Clock clock)
    : clips_(std::move(resourcesDir), ClipLibrary::Samples::HeaderOnly), clock_(clock) {}

// With WorldFrames the value holds still between BeginFrame calls, so all changes made within one
// frame share one time.
double SilentAudio::Now() const {
    if (clock_ == Clock::WorldFrames) return worldNow_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void SilentAudio::BeginFrame(World& world) { worldNow_ = world.time().realtimeSinceStartup; }

// Null for an unknown or destroyed id, which turns the setters into no-ops. Ids count up and are
// not reused, so a stale id cannot reach a newer source.
SourceState* SilentAudio::Find(SourceId id) {
    const auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}
const SourceState* SilentAudio::Find(SourceId id) const {
    const auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

AudioBackend::SourceId SilentAudio::CreateSource() {
    const SourceId id = nextId_++;
    sources_.emplace(id, SourceState{});
    return id;
}

void SilentAudio::SetClip(SourceId id, AudioClipPtr clip) {
    if (auto* s = Find(id)) {
        s->playing = false;
        s->position = 0;
        s->clip = std::move(clip);
    }
}

void SilentAudio::Play(SourceId id, float fadeInSeconds) {
    if (auto* s = Find(id)) {
        s->fadeIn = fadeInSeconds;
        // Restarts from 0 even when already playing; without a clip, Start leaves the source
        // stopped.
        s->Start(Now());
    }
}

void SilentAudio::Stop(SourceId id) {
    if (auto* s = Find(id)) {
        // Settle must come first: once playing is false, PositionAt returns the stored position
        // and the time played since the last anchor would be lost.
        s->Settle(Now());
        s->playing = false;
    }
}

bool SilentAudio::IsPlaying(SourceId id) const {
    const auto* s = Find(id);
    return s && s->PlayingAt(Now());
}

void SilentAudio::SetLoop(SourceId id, bool loop) {
    if (auto* s = Find(id)) {
        // Settled under the old flag. A 2 s clip looped for 5 s is anchored at 1 s, so turning the
        // loop off lets it play its last second; unsettled, 5 s would count as past the end.
        s->Settle(Now());
        s->loop = loop;
    }
}

void SilentAudio::SetPitch(SourceId id, float pitch) {
    if (auto* s = Find(id)) {
        // The elapsed time is banked at the old pitch first; otherwise 3 s played at pitch 1 would
        // turn into 6 s on a change to pitch 2.
        s->Settle(Now());
        s->pitch = pitch;
    }
}

void SilentAudio::SetVolume(SourceId id, float volume) {
    if (auto* s = Find(id)) s->volume = volume;
}

void SilentAudio::SetMute(SourceId id, bool mute) {
    if (auto* s = Find(id)) s->mute = mute;
}

SourceReport SilentAudio::Report(SourceId id) const {
    const auto* s = Find(id);
    if (!s) return {};
    const double now = Now();
    return {s->clip ? s->clip->name() : std::string(), s->PlayingAt(now), s->PositionAt(now), s->loop, s->pitch,
            s->volume, s->mute, s->fadeIn};
}

}  // namespace tf
