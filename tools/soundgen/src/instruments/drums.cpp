/*
 * Renders percussion hits, each into a new mono buffer of fixed length that the function fills
 * from its first frame to its last. The common recipe is a pitched part, a filtered noise part or
 * both, shaped by decaying envelopes and scaled by velocity. Filter and phase state is local to a
 * call, so hits do not affect each other's ringing; what they share is the random generator passed
 * in. Noise drums take one draw per frame, so changing a length or the order of hits alters the
 * noise of later ones.
 */
#include "instruments/drums.hpp"

#include <cmath>
#include <numbers>

#include "dsp/envelope.hpp"
#include "dsp/filter.hpp"

namespace twofloors::soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double seconds(std::size_t n, double sampleRate) { return static_cast<double>(n) / sampleRate; }

} // namespace

Mono kick(double sampleRate, double velocity, Rng& rng)
{
    constexpr double kLength = 0.45;
    Mono out(framesFor(kLength, sampleRate));
    Svf clickFilter(sampleRate);
    double phase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = seconds(n, sampleRate);
        // The pitch drop gives the punch; phones hear it more than the low tail.
        const double freq = 56.0 + 120.0 * std::exp(-t / 0.03);
        // The phase is accumulated because freq changes on every frame. Computing sin(2 * pi *
        // freq * t) instead would also rescale the time already elapsed and bend the pitch
        // wrongly.
        phase += kTwoPi * freq / sampleRate;
        const double body = std::sin(phase) * strike(t, 0.001, 0.16, kLength);
        const double click = clickFilter.lowpass(rng.bipolar(), 3500.0, 0.7) * std::exp(-t / 0.004);
        // tanh rounds off the peaks, and dividing by tanh(1.6) maps an input of 1 back to 1, while
        // 0.5 comes out as about 0.72. velocity sits outside the curve, so a soft hit is quieter
        // but has the same tone.
        out[n] = static_cast<float>(velocity * std::tanh(1.6 * (body + 0.5 * click)) / std::tanh(1.6));
    }
    return out;
}

Mono snare(double sampleRate, double velocity, Rng& rng)
{
    constexpr double kLength = 0.3;
    Mono out(framesFor(kLength, sampleRate));
    Svf noiseFilter(sampleRate);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = seconds(n, sampleRate);
        // Both frequencies are constant, so the phase can come straight from t without an
        // accumulator.
        const double tone = (std::sin(kTwoPi * 185.0 * t) + 0.5 * std::sin(kTwoPi * 330.0 * t)) * strike(t, 0.001, 0.05, kLength);
        const double noise = noiseFilter.bandpass(rng.bipolar(), 4000.0, 0.5) * strike(t, 0.001, 0.09, kLength);
        out[n] = static_cast<float>(velocity * (0.45 * tone + 0.9 * noise));
    }
    return out;
}

Mono hat(double sampleRate, double velocity, bool open, Rng& rng)
{
    // Open and closed hats differ only in length and decay; the filters and levels are the same.
    const double length = open ? 0.45 : 0.1;
    const double decay = open ? 0.13 : 0.025;
    Mono out(framesFor(length, sampleRate));
    Svf high(sampleRate);
    Svf band(sampleRate);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = seconds(n, sampleRate);
        const double noise = high.highpass(rng.bipolar(), 7000.0, 0.7);
        // The band-pass is fed the already high-passed noise, so it adds an accent around 10.5 kHz
        // without bringing the lows back.
        const double y = noise + 0.6 * band.bandpass(noise, 10500.0, 2.0);
        out[n] = static_cast<float>(0.5 * velocity * y * strike(t, 0.0008, decay, length));
    }
    return out;
}

Mono clap(double sampleRate, double velocity, Rng& rng)
{
    constexpr double kLength = 0.35;
    Mono out(framesFor(kLength, sampleRate));
    Svf filter(sampleRate);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = seconds(n, sampleRate);
        // A few hands a little apart, then the room.
        double env = 0.0;
        // Each burst adds to what is left of the earlier ones: at 11 ms the first has fallen to
        // about 0.06, so env jumps to about 1.06. Fading with a 4 ms constant keeps the three hits
        // distinct.
        for (double start : {0.0, 0.011, 0.021}) {
            if (t >= start) {
                env += std::exp(-(t - start) / 0.004);
            }
        }
        if (t >= 0.03) {
            env += 0.8 * std::exp(-(t - 0.03) / 0.09);
        }
        const double y = filter.bandpass(rng.bipolar(), 1200.0, 1.2);
        // The 10.0 is far longer than the 0.35 s clip, which leaves the audible decay to env.
        out[n] = static_cast<float>(0.8 * velocity * y * env * strike(t, 0.0005, 10.0, kLength));
    }
    return out;
}

Mono shaker(double sampleRate, double velocity, Rng& rng)
{
    constexpr double kLength = 0.12;
    Mono out(framesFor(kLength, sampleRate));
    Svf filter(sampleRate);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = seconds(n, sampleRate);
        const double y = filter.highpass(rng.bipolar(), 5000.0, 0.8);
        // The 8 ms here, against 1 ms or less in the other noise drums, gives a soft swish instead
        // of a hard hit.
        out[n] = static_cast<float>(0.4 * velocity * y * strike(t, 0.008, 0.035, kLength));
    }
    return out;
}

Mono tick(double sampleRate, double velocity, double pitchHz, Rng& rng)
{
    constexpr double kLength = 0.06;
    Mono out(framesFor(kLength, sampleRate));
    Svf clickFilter(sampleRate);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = seconds(n, sampleRate);
        // 2.71 is not a whole multiple, so the second partial sounds like struck wood and not like
        // a harmonic of the note.
        const double wood = (std::sin(kTwoPi * pitchHz * t) + 0.4 * std::sin(kTwoPi * pitchHz * 2.71 * t)) * strike(t, 0.0005, 0.008, kLength);
        const double click = clickFilter.highpass(rng.bipolar(), 3000.0, 0.7) * std::exp(-t / 0.0015);
        out[n] = static_cast<float>(0.6 * velocity * (wood + 0.5 * click));
    }
    return out;
}

Mono thump(double sampleRate, double velocity, double pitchHz)
{
    constexpr double kLength = 0.4;
    Mono out(framesFor(kLength, sampleRate));
    double phase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = seconds(n, sampleRate);
        // The pitch starts at 1.6 times pitchHz and settles towards it: 50 Hz begins at 80 Hz and
        // is near 61 Hz after 40 ms.
        phase += kTwoPi * pitchHz * (1.0 + 0.6 * std::exp(-t / 0.04)) / sampleRate;
        // Upper harmonics let small speakers carry it.
        const double y = std::sin(phase) + 0.5 * std::sin(2.0 * phase) + 0.2 * std::sin(3.0 * phase);
        out[n] = static_cast<float>(0.8 * velocity * y * strike(t, 0.004, 0.09, kLength));
    }
    return out;
}

Mono boom(double sampleRate, double velocity, Rng& rng)
{
    constexpr double kLength = 3.5;
    Mono out(framesFor(kLength, sampleRate));
    Svf rumble(sampleRate);
    Svf crackFilter(sampleRate);
    double phase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = seconds(n, sampleRate);
        phase += kTwoPi * (42.0 + 60.0 * std::exp(-t / 0.08)) / sampleRate;
        const double body = (std::sin(phase) + 0.25 * std::sin(2.0 * phase)) * strike(t, 0.003, 0.9, kLength);
        // One draw feeds both the rumble and the crack; a second draw would shift the noise of
        // whatever uses the generator next.
        const double noise = rng.bipolar();
        const double low = rumble.lowpass(noise, 380.0, 0.8) * strike(t, 0.002, 0.5, kLength);
        // The crack of the impact, so it is felt on small speakers too.
        const double crack = crackFilter.highpass(noise, 2500.0, 0.7) * strike(t, 0.0005, 0.03, 0.4);
        out[n] = static_cast<float>(velocity * (0.8 * body + 1.2 * low + 0.3 * crack));
    }
    return out;
}

} // namespace twofloors::soundgen
