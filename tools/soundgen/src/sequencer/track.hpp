#pragma once

#include <cstdint>

#include "audio/buffer.hpp"
#include "dsp/delay.hpp"
#include "dsp/reverb.hpp"
#include "dsp/rng.hpp"
#include "instruments/note.hpp"

namespace twofloors::soundgen {

// Where one sound goes in the mix.
struct Send {
    double gain = 1.0;
    double pan = 0.0;
    double reverb = 0.0;
    double delay = 0.0;
};

struct MixSettings {
    Reverb::Params reverb;
    double reverbReturn = 1.0;
    PingPongDelay::Params delay;
    double delayReturn = 1.0;
    double delayIntoReverb = 0.25;
    double tailSeconds = 8.0;
    double highpassHz = 45.0; // below this phone speakers give nothing back
};

// A looping piece of music: sounds are placed on a beat grid, and the mixdown folds
// whatever rings past the last bar back onto the first, so the loop joins seamlessly.
class Track {
public:
    Track(double bpm, int bars, double sampleRate, std::uint64_t seed, int beatsPerBar = 4);

    double sampleRate() const { return sampleRate_; }
    double beatsPerBar() const { return beatsPerBar_; }
    double loopBeats() const { return beatsPerBar_ * bars_; }
    std::size_t loopFrames() const;
    Rng& rng() { return rng_; }

    double seconds(double beats) const { return beats * 60.0 / bpm_; }
    NoteEvent note(int midi, double beats, double velocity) const;

    // A negative beat lands before the loop's end, i.e. it leads into the first bar.
    void add(const Mono& sound, double beat, const Send& send);

    Stereo mixdown(const MixSettings& settings);

private:
    std::size_t frameAt(double beat) const;

    double bpm_;
    int bars_;
    double sampleRate_;
    double beatsPerBar_;
    Rng rng_;
    Stereo dry_;
    Stereo reverbIn_;
    Stereo delayIn_;
};

} // namespace twofloors::soundgen
