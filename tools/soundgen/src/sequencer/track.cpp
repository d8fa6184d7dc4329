/*
 * Collects sounds on three buses, one dry and one each feeding the reverb and the delay, and mixes
 * them down to one loop. Positions and lengths come in as beats and are turned into frames here.
 * Add all the sounds first and call mixdown once at the end, because it writes the echoes into the
 * reverb bus.
 */
#include "sequencer/track.hpp"

#include <algorithm>
#include <cmath>

#include "dsp/filter.hpp"
#include "dsp/pitch.hpp"

namespace twofloors::soundgen {

Track::Track(double bpm, int bars, double sampleRate, std::uint64_t seed, int beatsPerBar)
    : bpm_(bpm), bars_(bars), sampleRate_(sampleRate), beatsPerBar_(beatsPerBar), rng_(seed)
{
}

std::size_t Track::loopFrames() const
{
    // Rounds the loop's whole length once, so bar rounding can't build up: 64 beats at 90 BPM and
    // 48000 Hz give 2048000 frames.
    return static_cast<std::size_t>(std::llround(seconds(loopBeats()) * sampleRate_));
}

std::size_t Track::frameAt(double beat) const
{
    // Beat -0.5 in a 64-beat loop becomes 63.5. Only one loop is added, so a beat must not lie
    // before -loopBeats().
    const double wrapped = beat < 0.0 ? beat + loopBeats() : beat;
    return static_cast<std::size_t>(std::llround(seconds(wrapped) * sampleRate_));
}

NoteEvent Track::note(int midi, double beats, double velocity) const
{
    return {midiToHz(midi), seconds(beats), velocity, sampleRate_};
}

void Track::add(const Mono& sound, double beat, const Send& send)
{
    const std::size_t at = frameAt(beat);
    mixInto(dry_, sound, at, send.gain, send.pan);
    // Sends follow the gain: gain 0.8 with reverb 0.45 feeds 0.36 to the reverb.
    if (send.reverb > 0.0) {
        mixInto(reverbIn_, sound, at, send.gain * send.reverb, send.pan);
    }
    if (send.delay > 0.0) {
        mixInto(delayIn_, sound, at, send.gain * send.delay, send.pan);
    }
}

Stereo Track::mixdown(const MixSettings& settings)
{
    const std::size_t loop = loopFrames();
    // Room for the loop plus its tail, or more if a sound rings longer. All three buses get this
    // length because the loops below index them together.
    const std::size_t total = std::max({loop + framesFor(settings.tailSeconds, sampleRate_), dry_.frames(),
                                        reverbIn_.frames(), delayIn_.frames()});
    dry_.ensure(total);
    reverbIn_.ensure(total);
    delayIn_.ensure(total);

    Stereo echoes;
    // The delay must run before the reverb, since part of its output goes into the reverb's input.
    PingPongDelay(sampleRate_, settings.delay).process(delayIn_.left, delayIn_.right, echoes.left, echoes.right);
    for (std::size_t i = 0; i < total; ++i) {
        reverbIn_.left[i] += static_cast<float>(settings.delayIntoReverb * echoes.left[i]);
        reverbIn_.right[i] += static_cast<float>(settings.delayIntoReverb * echoes.right[i]);
    }
    Stereo room;
    Reverb(sampleRate_, settings.reverb).process(reverbIn_.left, reverbIn_.right, room.left, room.right);

    Stereo out;
    out.ensure(total);
    // One filter per channel, as each keeps its own running state.
    Biquad rumbleLeft = Biquad::highpass(sampleRate_, settings.highpassHz, 0.707);
    Biquad rumbleRight = Biquad::highpass(sampleRate_, settings.highpassHz, 0.707);
    // The last second of the tail is faded so nothing stops abruptly where it folds in.
    const std::size_t fade = std::min(total - loop, framesFor(1.0, sampleRate_));
    for (std::size_t i = 0; i < total; ++i) {
        const double left = dry_.left[i] + settings.delayReturn * echoes.left[i] + settings.reverbReturn * room.left[i];
        const double right = dry_.right[i] + settings.delayReturn * echoes.right[i] + settings.reverbReturn * room.right[i];
        // Falls from 1 to 1/fade over the last frames. The fade is capped at the tail's length, so
        // frames before the loop point keep their full level; with no tail, fade is 0 and the
        // division is never reached.
        const double tailFade = i + fade >= total ? static_cast<double>(total - i) / static_cast<double>(fade) : 1.0;
        out.left[i] = static_cast<float>(rumbleLeft.process(left) * tailFade);
        out.right[i] = static_cast<float>(rumbleRight.process(right) * tailFade);
    }
    wrapInto(out, loop);
    return out;
}

} // namespace twofloors::soundgen
