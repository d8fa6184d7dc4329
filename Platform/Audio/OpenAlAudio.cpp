// The OpenAL Soft backend; what it supports and what not is listed in OpenAlAudio.h.
#include "Platform/Audio/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "Platform/Log.h"

namespace tf {

// --- the device: context, buffers and the loopback entry points ---

struct OpenAlAudio::Device {
    // The destructor copes with either handle being null, so OpenDevice can give up at any step by
    // dropping the object.
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool canTellDisconnect = false;
    LPALCRENDERSAMPLESSOFT render = nullptr;  // set for a loopback device
    // Keyed by the clip's address, which holds because clips from LoadClip stay referenced in
    // known_ and their addresses are not reused.
    std::unordered_map<const AudioClip*, ALuint> buffers;

    void MakeCurrent() const {
        // OpenAL calls act on the current context, which is shared by the process, so the methods
        // call this before they touch a source or buffer.
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
    bool Connected() const {
        // Without the extension a lost device cannot be told from a working one, so it counts as
        // connected and Update does not reopen it.
        if (!canTellDisconnect) return true;
        ALCint connected = 1;
        alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
        return connected != 0;
    }
    /// Sources must be gone already: a buffer still attached cannot be deleted.
    ~Device() {
        MakeCurrent();
        for (const auto& [clip, name] : buffers) alDeleteBuffers(1, &name);
        // The order matters: buffers go while their context is current, the context is released
        // before it is destroyed, and the device closes last, since it cannot close while it has a
        // context.
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

std::unique_ptr<OpenAlAudio::Device> OpenAlAudio::OpenDevice(Output output) {
    if (output == Output::Nothing) return nullptr;
    auto d = std::make_unique<Device>();
    if (output == Output::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        d->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !d->render) return nullptr;
        d->device = open(nullptr);
        if (!d->device) return nullptr;
        // A loopback device has no output format of its own, so the context must name one.
        // RenderLoopback relies on this one: two channels of 16-bit samples.
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                ALC_FREQUENCY, kLoopbackRate, 0};
        d->context = alcCreateContext(d->device, attrs);
    } else {
        d->device = alcOpenDevice(nullptr);
        if (!d->device) return nullptr;
        d->context = alcCreateContext(d->device, nullptr);
    }
    if (!d->context) return nullptr;  // the destructor closes the device
    d->canTellDisconnect = alcIsExtensionPresent(d->device, "ALC_EXT_disconnect") == ALC_TRUE;
    d->MakeCurrent();
    return d;
}

// --- set-up ---

OpenAlAudio::OpenAlAudio(std::string resourcesDir) : clips_(std::move(resourcesDir), ClipLibrary::Samples::Stream) {}

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(std::string resourcesDir, Output output) {
    auto device = OpenDevice(output);
    // Output::Nothing gives a working backend without a device, whose sources run by the clock;
    // for the other outputs a device that does not open means null.
    if (!device && output != Output::Nothing) return nullptr;
    std::unique_ptr<OpenAlAudio> audio(new OpenAlAudio(std::move(resourcesDir)));
    audio->device_ = std::move(device);
    audio->output_ = output;
    return audio;
}

OpenAlAudio::~OpenAlAudio() { CloseDevice(); }

void OpenAlAudio::CloseDevice() {
    if (!device_) return;
    device_->MakeCurrent();
    // Sources go before the device, whose destructor deletes the shared buffers they hold. The
    // entries themselves stay with al at 0, so ids remain valid and Reopen can build the sources
    // again from their state.
    for (auto& [id, s] : sources_) {
        ReleaseStream(s);
        if (s.al) {
            alSourceStop(s.al);
            alDeleteSources(1, &s.al);
        }
        s.al = 0;
        s.attached = false;
    }
    device_.reset();
}

double OpenAlAudio::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

OpenAlAudio::Source* OpenAlAudio::Find(SourceId id) {
    const auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}
const OpenAlAudio::Source* OpenAlAudio::Find(SourceId id) const {
    const auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

// --- clips ---

AudioClipPtr OpenAlAudio::LoadClip(std::string_view path) {
    AudioClipPtr clip = clips_.Load(path);
    // known_ grows for good while uploads_ is drained by Update; Reopen fills uploads_ from known_
    // again, because buffers die with their device.
    if (clip && std::find(known_.begin(), known_.end(), clip) == known_.end()) {
        known_.push_back(clip);
        uploads_.push_back(clip);
    }
    return clip;
}

unsigned OpenAlAudio::BufferFor(const AudioClip& clip) {
    // Returns 0, which names no buffer, for a clip that is streamed, not yet decoded or refused by
    // OpenAL. A refusal is not remembered, so the next call tries again.
    if (const auto it = device_->buffers.find(&clip); it != device_->buffers.end()) return it->second;
    if (!clip.samplesReady() || clip.streamed()) return 0;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& pcm = clip.samples();
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Error("sound clip \"" + clip.path() + "\" cannot be handed to OpenAL");
        return 0;
    }
    device_->buffers.emplace(&clip, buffer);
    return buffer;
}

// --- streams ---

void OpenAlAudio::StartStream(Source& s, double from, double now) {
    const AudioClip& clip = *s.state.clip;
    // From seconds to frames: 2.5 s at 44100 Hz is frame 110250. When looping, a position past the
    // end wraps, so 70 s into a clip of 60 s starts at 10 s; without a loop there is nothing left
    // to play and the sound ends here.
    long frame = std::lround(from * clip.sampleRate());
    if (s.state.loop && clip.frames() > 0) frame %= clip.frames();
    if (frame >= clip.frames()) {
        s.state.playing = false;
        return;
    }
    s.stream = std::make_shared<MusicStream>(s.state.clip, std::max(0L, frame), s.state.loop,
                                             std::lround(kStreamSeconds * clip.sampleRate()));
    s.fromFrame = std::max(0L, frame);
    // The zeros are only places for alGenBuffers to write the names into. These buffers belong to
    // this source and go round between freeBuffers and queued until ReleaseStream deletes them.
    s.freeBuffers.assign(kStreamBuffers, 0);
    alGenBuffers(kStreamBuffers, s.freeBuffers.data());
    s.queued.clear();
    s.lastLap = 0;
    s.started = s.queuedEnd = s.cut = false;
    // Set before anything is heard, so that IsPlaying asks StreamPlaying during the wait for the
    // first chunk. PumpStream starts the source once something is queued.
    s.attached = true;
    // A source that still holds a whole-clip buffer does not accept queued ones, so it is emptied
    // first.
    alSourcei(s.al, AL_BUFFER, 0);
    ApplySettings(s, now);
    streams_.Add(s.stream);
}

void OpenAlAudio::ReleaseStream(Source& s) {
    if (!s.stream) return;
    // The worker may be inside Fill with its own reference, so the stream can outlive this call
    // for a moment; Finish is looked at when Fill is next entered. Afterwards the source is
    // stopped and emptied before the buffers are deleted, since attached buffers cannot be.
    // state.playing is left for the caller to settle.
    streams_.Remove(s.stream.get());
    s.stream->Finish();
    s.stream.reset();
    if (s.al) {
        alSourceStop(s.al);
        alSourcei(s.al, AL_BUFFER, 0);  // unqueues every buffer of a stopped source
    }
    for (const auto& q : s.queued) s.freeBuffers.push_back(q.buffer);
    s.queued.clear();
    alDeleteBuffers(static_cast<ALsizei>(s.freeBuffers.size()), s.freeBuffers.data());
    s.freeBuffers.clear();
    s.started = false;
}

double OpenAlAudio::StreamPosition(const Source& s) const {
    const double rate = s.state.clip->sampleRate();
    if (s.queued.empty()) return s.state.position;
    ALint offset = 0;
    alGetSourcei(s.al, AL_SAMPLE_OFFSET, &offset);  // from the start of the oldest queued buffer
    // Walks the queue to the chunk the offset falls in. If the oldest chunk starts at 88200 with
    // 11800 frames and the next starts at 0, an offset of 12000 is frame 200 of the new lap.
    long left = offset;
    for (const auto& q : s.queued) {
        if (left < q.frames) return (q.start + left) / rate;
        left -= q.frames;
    }
    return (s.queued.back().start + s.queued.back().frames) / rate;
}

bool OpenAlAudio::StreamPlaying(const Source& s) const {
    // Until the first chunk is queued the device has nothing to say, so the wish to play counts as
    // playing.
    if (!s.started) return s.state.playing;
    ALint state = AL_STOPPED;
    alGetSourcei(s.al, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return true;
    return s.state.playing && !s.queuedEnd;  // starved of chunks, not at its end
}

void OpenAlAudio::PumpStream(Source& s, double now) {
    ALint processed = 0;
    alGetSourcei(s.al, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !s.queued.empty(); --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(s.al, 1, &buffer);
        // Buffers come off in the order they were queued, so the front entry is the one just
        // unqueued.
        s.queued.pop_front();
        s.freeBuffers.push_back(buffer);
    }
    bool took = false;
    const ALenum format = s.state.clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (!s.freeBuffers.empty() && !s.cut) {
        const StreamChunk* c = s.stream->Front();
        if (!c) break;
        if (c->lap != s.lastLap && !s.state.loop) {
            // Read while the loop was on: the clip ends with what is queued.
            s.stream->Finish();
            s.cut = true;
            s.queuedEnd = true;
            break;
        }
        // A chunk without frames only brings the news of the end: it takes no buffer but still
        // sets queuedEnd below.
        if (c->frames > 0) {
            const ALuint buffer = s.freeBuffers.back();
            // The samples are copied into the buffer here, so the slot can go back to the worker
            // with Pop straight after.
            alBufferData(buffer, format, c->samples.data(),
                         static_cast<ALsizei>(c->frames * s.state.clip->channels() * sizeof(std::int16_t)),
                         s.state.clip->sampleRate());
            alSourceQueueBuffers(s.al, 1, &buffer);
            s.freeBuffers.pop_back();
            s.queued.push_back({buffer, c->start, c->frames, c->lap});
        }
        s.lastLap = c->lap;
        s.queuedEnd = c->last;
        s.stream->Pop();
        took = true;
    }
    if (took) streams_.Wake();

    ALint state = AL_STOPPED;
    alGetSourcei(s.al, AL_SOURCE_STATE, &state);
    // Either nothing has started yet, the queue ran dry, or the clip is over. A stopped source
    // plays from the front of its queue, which is why played buffers are taken off first;
    // otherwise they would be heard again.
    if (state != AL_PLAYING) {
        if (!s.queued.empty() && s.state.playing) {
            if (!s.started) {
                // Heard from here. A fade-in from the clip's start is heard whole; a resume's
                // short fade runs by the clock from the reopening.
                s.state.Start(now, s.fromFrame / static_cast<double>(s.state.clip->sampleRate()));
                // With Play at 10.00 s, a fade of 0.2 s and the first chunk at 10.05 s, the fade
                // runs to 10.25 s instead of losing its first quarter.
                if (s.fromFrame == 0) s.fadeStart = now;
                ApplySettings(s, now);
            }
            alSourcePlay(s.al);
            s.started = true;
        } else if ((s.started && s.queuedEnd && s.queued.empty()) || s.stream->failed()) {
            // A clip that ran out rests at its length, one that failed at 0.
            s.state.position = s.stream->failed() ? 0 : s.state.length();
            s.state.since = now;
            s.state.playing = false;
            ReleaseStream(s);
            s.attached = false;
            return;
        }
    }
    if (s.started && s.state.playing) {
        // The device's position replaces the clock's estimate each frame, so if the device goes
        // away, Reopen has to bridge only the time since the last Update.
        s.state.position = StreamPosition(s);
        s.state.since = now;
    }
}

OpenAlAudio::Held OpenAlAudio::HeldBytes() const {
    Held h;
    for (const auto& clip : known_) h.clipSamples += clip->samples().capacity() * sizeof(std::int16_t);
    if (!device_) return h;
    device_->MakeCurrent();
    auto size = [](ALuint buffer) {
        ALint bytes = 0;
        alGetBufferi(buffer, AL_SIZE, &bytes);
        return static_cast<size_t>(std::max(0, bytes));
    };
    for (const auto& [clip, buffer] : device_->buffers) h.sharedBuffers += size(buffer);
    for (const auto& [id, s] : sources_) {
        if (!s.stream) continue;
        h.streamRings += s.stream->bytes();
        for (const auto& q : s.queued) h.streamBuffers += size(q.buffer);
        // Free buffers count too: they keep the data of their last chunk until they are refilled.
        for (const ALuint b : s.freeBuffers) h.streamBuffers += size(b);
    }
    return h;
}

// --- sources ---

float OpenAlAudio::GainAt(const Source& s, double now) const {
    if (s.state.mute) return 0;
    float gain = std::max(0.0f, s.state.volume);
    // With volume 0.8 and a fade of 0.5 s, 0.2 s in gives 0.8 * 0.4 = 0.32. The clamp holds the
    // factor at 0 before the fade starts and at 1 after it ends.
    if (s.fading && s.fadeLength > 0) gain *= static_cast<float>(std::clamp((now - s.fadeStart) / s.fadeLength, 0.0, 1.0));
    return gain;
}

void OpenAlAudio::ApplySettings(const Source& s, double now) const {
    // A pitch of 0 or below reaches the device as 0.01, while state.pitch keeps the value asked
    // for.
    alSourcef(s.al, AL_PITCH, std::max(0.01f, s.state.pitch));
    // A stream loops by what it queues: OpenAL looping would replay the queue.
    alSourcei(s.al, AL_LOOPING, s.state.loop && !s.stream ? AL_TRUE : AL_FALSE);
    alSourcef(s.al, AL_GAIN, GainAt(s, now));
}

void OpenAlAudio::CreateOnDevice(Source& s) {
    alGenSources(1, &s.al);
    // Heard as recorded: no distance or direction.
    alSourcei(s.al, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s.al, AL_POSITION, 0, 0, 0);
    alSourcef(s.al, AL_ROLLOFF_FACTOR, 0);
}

// Drops whatever the source had, then starts state.clip at `from` seconds. A whole clip sounds at
// once; a streamed one is only set up here and begins in a later PumpStream. Callers set
// state.playing beforehand, and it is cleared here if the clip cannot play.
void OpenAlAudio::StartOnDevice(Source& s, double from, double now) {
    alSourceStop(s.al);
    ReleaseStream(s);
    s.attached = false;
    if (!s.state.clip || s.state.clip->samplesFailed()) {
        s.state.playing = false;
        return;
    }
    if (s.state.clip->streamed()) {
        StartStream(s, from, now);
        return;
    }
    const unsigned buffer = BufferFor(*s.state.clip);
    if (!buffer) {
        // A whole clip is decoded when it is loaded: no buffer means OpenAL refused it, and it
        // never plays.
        s.state.playing = false;
        return;
    }
    alSourcei(s.al, AL_BUFFER, static_cast<ALint>(buffer));
    ApplySettings(s, now);
    alSourcef(s.al, AL_SEC_OFFSET, static_cast<float>(from));
    alSourcePlay(s.al);
    s.attached = true;
}

AudioBackend::SourceId OpenAlAudio::CreateSource() {
    const SourceId id = nextId_++;
    Source& s = sources_[id];
    // Without a device al stays 0 and the source lives by its state alone, until Reopen gives it a
    // device source.
    if (device_) {
        device_->MakeCurrent();
        CreateOnDevice(s);
    }
    return id;
}

void OpenAlAudio::DestroySource(SourceId id) {
    Source* s = Find(id);
    if (!s) return;
    if (device_ && s->al) {
        device_->MakeCurrent();
        // Comes before alDeleteSources because it still stops and empties the source to free the
        // stream's buffers.
        ReleaseStream(*s);
        alSourceStop(s->al);
        alDeleteSources(1, &s->al);
    }
    sources_.erase(id);
}

void OpenAlAudio::SetClip(SourceId id, AudioClipPtr clip) {
    Source* s = Find(id);
    if (!s) return;
    // Only the playback state is reset; loop, pitch, volume and mute stay for the next clip. The
    // new clip is not attached here but by StartOnDevice when it plays.
    s->state.playing = false;
    s->state.position = 0;
    s->state.clip = std::move(clip);
    if (device_ && s->al) {
        device_->MakeCurrent();
        ReleaseStream(*s);
        alSourceStop(s->al);
        // AL_BUFFER can be changed only on a source that is not playing, hence the stop before it.
        alSourcei(s->al, AL_BUFFER, 0);
        s->attached = false;
    }
}

void OpenAlAudio::Play(SourceId id, float fadeInSeconds) {
    Source* s = Find(id);
    if (!s) return;
    const double now = Now();
    s->state.fadeIn = fadeInSeconds;
    // Runs with or without a device: the state notes when the sound began, so a silent source
    // still moves on and ends, and can be resumed in place by Reopen.
    s->state.Start(now);
    s->fading = fadeInSeconds > 0;
    s->fadeStart = now;
    s->fadeLength = fadeInSeconds;
    if (device_ && s->al) {
        device_->MakeCurrent();
        StartOnDevice(*s, 0, now);
    }
}

void OpenAlAudio::Stop(SourceId id) {
    Source* s = Find(id);
    if (!s) return;
    // The position has to be read now, since ReleaseStream below empties the queue it is worked
    // out from.
    if (device_ && s->al && s->stream && s->started) {
        device_->MakeCurrent();
        s->state.position = StreamPosition(*s);
        s->state.since = Now();
    }
    s->state.Settle(Now());
    s->state.playing = false;
    if (device_ && s->al) {
        device_->MakeCurrent();
        alSourceStop(s->al);
        // A whole clip keeps its buffer and stays attached; IsPlaying then gets false from the
        // device, which has stopped.
        if (s->stream) {
            ReleaseStream(*s);
            s->attached = false;
        }
    }
}

bool OpenAlAudio::IsPlaying(SourceId id) const {
    const Source* s = Find(id);
    if (!s) return false;
    // Without a device the clock decides; with one, the device does. A source with nothing
    // attached is silent whatever its state says.
    if (!device_ || !s->al) return s->state.PlayingAt(Now());
    if (!s->attached) return false;
    device_->MakeCurrent();
    if (s->stream) return StreamPlaying(*s);
    ALint state = AL_STOPPED;
    alGetSourcei(s->al, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudio::SetLoop(SourceId id, bool loop) {
    Source* s = Find(id);
    if (!s) return;
    const double now = Now();
    // Settled before the flag changes, so that the time played so far is reckoned under the old
    // loop setting.
    s->state.Settle(now);
    s->state.loop = loop;
    if (!device_ || !s->al) return;
    device_->MakeCurrent();
    if (!s->stream) {
        alSourcei(s->al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        return;
    }
    // The worker reads the flag when it reaches the clip's end, and is woken because it may
    // already be waiting there.
    s->stream->SetLoop(loop);
    streams_.Wake();
    // What is already queued cannot be taken back: a wrap in it (loop turned off), or an end
    // that dropped its wrap (turned on again), restarts the stream where it is.
    bool wrapQueued = false;
    // Laps of 0, 0, 1 in the queue mean the start of the next pass is already queued behind the
    // end of this one.
    for (const auto& q : s->queued) wrapQueued = wrapQueued || q.lap != s->queued.front().lap;
    if ((!loop && wrapQueued) || (loop && s->cut)) {
        // Before the first chunk is heard there is no device position, so the frame the stream was
        // to start from is used.
        const double at = s->started ? StreamPosition(*s) : s->fromFrame / static_cast<double>(s->state.clip->sampleRate());
        s->state.Start(now, at);
        StartOnDevice(*s, at, now);
    }
}

void OpenAlAudio::SetPitch(SourceId id, float pitch) {
    Source* s = Find(id);
    if (!s) return;
    // Pitch is also speed, so the time so far is booked at the old one first: 2 s at pitch 1 and
    // then 1 s at pitch 2 are 4 s into the clip.
    s->state.Settle(Now());
    s->state.pitch = pitch;
    if (device_ && s->al) {
        device_->MakeCurrent();
        alSourcef(s->al, AL_PITCH, std::max(0.01f, pitch));
    }
}

void OpenAlAudio::SetVolume(SourceId id, float volume) {
    Source* s = Find(id);
    if (!s) return;
    s->state.volume = volume;
    if (device_ && s->al) {
        device_->MakeCurrent();
        // Goes through GainAt rather than sending the volume itself, so a mute or a fade under way
        // still holds.
        alSourcef(s->al, AL_GAIN, GainAt(*s, Now()));
    }
}

void OpenAlAudio::SetMute(SourceId id, bool mute) {
    Source* s = Find(id);
    if (!s) return;
    s->state.mute = mute;
    if (device_ && s->al) {
        device_->MakeCurrent();
        alSourcef(s->al, AL_GAIN, GainAt(*s, Now()));
    }
}

SourceReport OpenAlAudio::Report(SourceId id) const {
    const Source* s = Find(id);
    if (!s) return {};
    const double now = Now();
    // Begins with the clock's view, which is the whole answer when nothing is attached; below, the
    // device's own values replace parts of it.
    SourceReport r{s->state.clip ? s->state.clip->name() : std::string(), s->state.PlayingAt(now),
                   s->state.PositionAt(now), s->state.loop, s->state.pitch, s->state.volume, s->state.mute,
                   s->state.fadeIn};
    if (!device_ || !s->al || !s->attached) return r;
    device_->MakeCurrent();
    if (s->stream) {
        ALfloat pitch = 1;
        alGetSourcef(s->al, AL_PITCH, &pitch);
        r.playing = StreamPlaying(*s);
        // With an empty queue there is no offset to read, so the clock's position stands.
        if (s->started && !s->queued.empty()) r.position = StreamPosition(*s);
        r.pitch = pitch;
        return r;
    }
    ALint buffer = 0, looping = 0, state = AL_STOPPED;
    ALfloat offset = 0, pitch = 1;
    alGetSourcei(s->al, AL_BUFFER, &buffer);
    alGetSourcei(s->al, AL_LOOPING, &looping);
    alGetSourcei(s->al, AL_SOURCE_STATE, &state);
    alGetSourcef(s->al, AL_SEC_OFFSET, &offset);
    alGetSourcef(s->al, AL_PITCH, &pitch);
    r.clip.clear();
    // The name is found through the buffer the source really holds, so it stays empty if that
    // buffer is not a shared one.
    for (const auto& [clip, name] : device_->buffers)
        if (static_cast<ALint>(name) == buffer) r.clip = clip->name();
    r.playing = state == AL_PLAYING;
    r.position = offset;
    r.loop = looping == AL_TRUE;
    r.pitch = pitch;
    return r;
}

// --- the frame ---

void OpenAlAudio::Update() {
    const double now = Now();
    // While there is no device, a frame does no more than try to open one at intervals of
    // kCheckSeconds. Output::Nothing is not tried.
    if (!device_) {
        if (output_ != Output::Nothing && now >= nextCheck_) {
            nextCheck_ = now + kCheckSeconds;
            Reopen(output_);
        }
        return;
    }
    device_->MakeCurrent();

    // One upload a frame at most: a track is several megabytes to copy.
    while (!uploads_.empty()) {
        const AudioClipPtr clip = uploads_.front();
        // Entries that need no upload are dropped without using up the frame's turn: with a
        // streamed track ahead of a short clip, the clip is still uploaded this frame.
        if (clip->samplesFailed() || clip->streamed()) {
            uploads_.pop_front();
            continue;
        }
        // A clip not yet decoded holds its place, and those behind it wait.
        if (!clip->samplesReady()) break;
        uploads_.pop_front();
        // Costs nothing if Play already made the buffer, as BufferFor then finds it in the map.
        BufferFor(*clip);
        break;
    }

    // Runs before the loop so that a chunk finished here can be queued by PumpStream in the same
    // frame.
    streams_.Step(now);  // the browser build's streams, a little a frame
    for (auto& [id, s] : sources_) {
        if (!s.al) continue;
        if (s.stream) PumpStream(s, now);
        if (s.fading) {
            // Cleared before the gain is worked out, so the last step lands on the full volume.
            if (now - s.fadeStart >= s.fadeLength) s.fading = false;
            alSourcef(s.al, AL_GAIN, GainAt(s, now));
        }
        if (s.attached && s.state.playing && !s.stream) {
            ALint state = AL_STOPPED;
            alGetSourcei(s.al, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                ALfloat offset = 0;
                alGetSourcef(s.al, AL_SEC_OFFSET, &offset);
                s.state.position = offset;
                s.state.since = now;
            } else {
                // The device has stopped by itself, so the clip is over: the position is brought
                // up to date before playing is cleared.
                s.state.Settle(now);
                s.state.playing = false;
            }
        }
    }

    if (now >= nextCheck_) {
        nextCheck_ = now + kCheckSeconds;
        if (!device_->Connected()) {
            Log::Info("audio: the output device went away; opening it again");
            Reopen(output_);
        }
    }
}

void OpenAlAudio::Reopen(Output output) {
    const double now = Now();
    // The old device's offsets may be gone with it: the clock tells where each sound is.
    for (auto& [id, s] : sources_) s.state.Settle(now);
    // Takes the old device's sources and buffers with it, but not the entries in sources_, from
    // which everything below is rebuilt.
    CloseDevice();
    output_ = output;
    device_ = OpenDevice(output);
    nextCheck_ = now + kCheckSeconds;
    if (!device_) {
        if (output != Output::Nothing && !toldSilent_)
            Log::Info("audio: no output device; sound goes on silently and the device is tried every second");
        // Keeps the message to one for each outage, though Update tries again and again; a
        // successful opening resets it.
        toldSilent_ = true;
        return;
    }
    toldSilent_ = false;
    uploads_.assign(known_.begin(), known_.end());
    for (auto& [id, s] : sources_) {
        CreateOnDevice(s);
        if (!s.state.playing) {
            ApplySettings(s, now);
            if (s.state.clip) {
                // A streamed clip has no shared buffer, so BufferFor gives 0 and the source stays
                // empty until it is played.
                if (const unsigned buffer = BufferFor(*s.state.clip)) alSourcei(s.al, AL_BUFFER, static_cast<ALint>(buffer));
            }
            continue;
        }
        // Resumed where it was, faded in so that the cut does not click.
        s.fading = true;
        s.fadeStart = now;
        s.fadeLength = kResumeFade;
        // The fade is set up first because the start applies GainAt: the sound resumes at gain 0
        // and rises over kResumeFade.
        StartOnDevice(s, s.state.position, now);
    }
}

void OpenAlAudio::RenderLoopback(std::int16_t* out, int frames) {
    if (!device_ || !device_->render) {
        // Silence for a backend without a loopback device. `out` must hold 2 * frames samples,
        // left and right for each frame.
        std::fill(out, out + 2 * frames, std::int16_t{0});
        return;
    }
    device_->MakeCurrent();
    device_->render(device_->device, out, frames);
}

}  // namespace tf
