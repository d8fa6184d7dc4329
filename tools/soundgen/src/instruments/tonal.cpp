/*
 * Renders single notes for the melodic instruments: each function turns a NoteEvent and its tone
 * settings into a new mono buffer. The electric piano and bell use phase modulation, the pluck a
 * noise burst circulating in a delay loop, the glock a sum of sine partials, and the pad, bass and
 * lead oscillators through a low-pass filter. Most buffers outlast the gate to make room for the
 * release, but glock and bell take their length from the decay and ignore gateSeconds. Only pluck
 * and pad draw random numbers.
 */
#include "instruments/tonal.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/filter.hpp"

namespace twofloors::soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The limit sits at 0.45 of the sample rate, a little under the true Nyquist frequency of 0.5; at
// 44.1 kHz that is 19845 Hz.
bool belowNyquist(double frequency, double sampleRate) { return frequency < 0.45 * sampleRate; }

} // namespace

Mono epiano(const NoteEvent& note, const EpianoTone& tone)
{
    const double sr = note.sampleRate;
    const double f = note.frequency;
    Mono out(framesFor(note.gateSeconds + tone.releaseSeconds, sr));
    // Low notes ring longer, as on the real instrument.
    const double decay = tone.decaySeconds * std::pow(220.0 / f, 0.35);
    // The tine partial sits at seven times the note, so at 44.1 kHz it is left out from 2835 Hz
    // upwards.
    const bool tine = belowNyquist(7.0 * f, sr);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / sr;
        const double amp = std::min(1.0, t / 0.003) * std::exp(-t / decay) * releaseGain(t, note.gateSeconds, tone.releaseSeconds);
        // The modulation index sets the brightness. Its bracket falls from 1.45 towards 0.25, so a
        // note starts bright and mellows, and harder playing raises it throughout.
        const double index = tone.brightness * note.velocity * (1.2 * std::exp(-t / 0.35) + 0.25);
        const double phase = kTwoPi * f * t;
        // The modulator runs at the note's own frequency, so the sidebands fall on whole multiples
        // of it and the tone stays harmonic.
        double y = std::sin(phase + index * std::sin(phase));
        if (tine) {
            // velocity is applied here and again at the output, so the tine grows with its square:
            // half the velocity gives a quarter of the tine.
            y += 0.18 * note.velocity * std::exp(-t / 0.05) * std::sin(7.0 * phase);
        }
        out[n] = static_cast<float>(0.6 * note.velocity * amp * y);
    }
    return out;
}

Mono pluck(const NoteEvent& note, Rng& rng, const PluckTone& tone)
{
    const double sr = note.sampleRate;
    const double f = note.frequency;
    const double period = sr / f;
    // The two-point average in the loop adds half a sample of delay.
    const double delay = period - 0.5;
    const std::size_t frames = framesFor(note.gateSeconds + tone.releaseSeconds, sr);

    // The burst fills one period, rounded down: 220 Hz at 44.1 kHz has a period of 200.45 and gets
    // 200 samples. The frequency must not exceed the sample rate, or the burst would be empty and
    // the mean below would divide by zero.
    std::vector<double> burst(static_cast<std::size_t>(period));
    // With brightness and velocity in 0..1 this lies between 0.15 and 0.95. A smaller value
    // smooths the noise more, giving a duller pluck.
    const double smoothing = 0.15 + 0.8 * tone.brightness * note.velocity;
    double state = 0.0;
    double mean = 0.0;
    for (double& s : burst) {
        state += smoothing * (rng.bipolar() - state);
        s = state;
        mean += state;
    }
    // The mean is subtracted from the burst because the averaging loop passes a constant offset
    // with almost no loss, so it would linger under the note.
    mean /= static_cast<double>(burst.size());

    // The signal passes the loop f times a second, so this per-pass factor brings it to 0.001 (-60
    // dB) after sustainSeconds. At 220 Hz and 2 s that is 440 passes at about 0.984 each. The
    // averaging damps high harmonics faster still.
    const double loss = std::pow(0.001, 1.0 / (f * tone.sustainSeconds));
    std::vector<double> y(frames, 0.0);
    // Reads y at a fractional distance behind n by linear interpolation, which keeps the tuning
    // exact between whole samples. For a delay of 199.95 at n = 300 the position is 100.05, so
    // y[100] weighs 95 percent and y[101] 5 percent. Positions before the start read as silence.
    auto delayed = [&](double back, std::size_t n) {
        const double pos = static_cast<double>(n) - back;
        if (pos < 0.0) {
            return 0.0;
        }
        const auto i = static_cast<std::size_t>(pos);
        const double frac = pos - static_cast<double>(i);
        const double next = i + 1 < n ? y[i + 1] : 0.0;
        return y[i] + frac * (next - y[i]);
    };
    Mono out(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        const double excite = n < burst.size() ? burst[n] - mean : 0.0;
        // The taps lie half a sample either side of the period, so their average is delayed by
        // exactly one period. Only earlier entries of y are read, so the frames must be filled in
        // order.
        y[n] = excite + loss * 0.5 * (delayed(delay, n) + delayed(delay + 1.0, n));
        const double t = static_cast<double>(n) / sr;
        out[n] = static_cast<float>(0.7 * note.velocity * y[n] * releaseGain(t, note.gateSeconds, tone.releaseSeconds));
    }
    return out;
}

Mono pad(const NoteEvent& note, Rng& rng, const PadTone& tone)
{
    const double sr = note.sampleRate;
    const double f = note.frequency;
    const int voices = std::max(1, tone.voices);
    std::vector<Oscillator> oscillators;
    std::vector<double> ratios;
    for (int i = 0; i < voices; ++i) {
        // Each voice takes one random number and the vibrato phase one more, so the voice count
        // also decides what later notes sharing the generator receive.
        oscillators.emplace_back(tone.shape, sr, rng.uniform());
        // Voices spread evenly from -1 to 1: three of them with a detune of 10 cents land at -10,
        // 0 and +10. A single voice is handled apart because the division would be 0 by 0.
        const double spread = voices == 1 ? 0.0 : 2.0 * i / (voices - 1) - 1.0;
        ratios.push_back(std::pow(2.0, tone.detuneCents * spread / 1200.0));
    }
    const double vibratoPhase = rng.uniform() * kTwoPi;
    // Detuned voices add up in power rather than in amplitude, so dividing by the square root
    // keeps the loudness roughly even: four voices are scaled by 0.5.
    const double norm = 1.0 / std::sqrt(static_cast<double>(voices));
    Svf filter(sr);
    Mono out(framesFor(tone.env.length(note.gateSeconds), sr));
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / sr;
        const double env = tone.env.at(t, note.gateSeconds);
        const double vibrato = std::pow(2.0, tone.vibratoCents / 1200.0 * std::sin(kTwoPi * tone.vibratoHz * t + vibratoPhase));
        double sum = 0.0;
        for (int i = 0; i < voices; ++i) {
            sum += oscillators[static_cast<std::size_t>(i)].next(f * ratios[static_cast<std::size_t>(i)] * vibrato);
        }
        // The filter opens with the envelope, from half the cutoff at env = 0 to the full value at
        // env = 1.
        const double cutoff = (tone.cutoffHz + tone.cutoffTracking * f) * (0.5 + 0.5 * env);
        const double y = filter.lowpass(sum * norm, cutoff, tone.resonance);
        // The tremolo only dips: the gain starts at 1 and swings down to 1 - tremoloDepth.
        const double tremolo = 1.0 - tone.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * tone.tremoloHz * t));
        out[n] = static_cast<float>(0.5 * note.velocity * env * tremolo * y);
    }
    return out;
}

Mono bass(const NoteEvent& note, const BassTone& tone)
{
    const double sr = note.sampleRate;
    const double f = note.frequency;
    Oscillator saw(Oscillator::Shape::Saw, sr);
    Oscillator square(Oscillator::Shape::Square, sr);
    Oscillator sub(Oscillator::Shape::Sine, sr);
    Svf filter(sr);
    Mono out(framesFor(tone.env.length(note.gateSeconds), sr));
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / sr;
        const double env = tone.env.at(t, note.gateSeconds);
        const double raw = tone.sawMix * saw.next(f) + (1.0 - tone.sawMix) * square.next(f);
        // Adding f moves the cutoff up with the note, so high notes keep their fundamental.
        const double cutoff = tone.cutoffHz + f + tone.envelopeHz * note.velocity * std::exp(-t / tone.envelopeDecay);
        // The sub sine joins after the filter, so cutoff changes leave it alone. It plays at f
        // itself, not an octave lower.
        const double y = filter.lowpass(raw, cutoff, tone.resonance) + tone.subLevel * sub.next(f);
        out[n] = static_cast<float>(0.55 * note.velocity * env * y);
    }
    return out;
}

Mono lead(const NoteEvent& note, const LeadTone& tone)
{
    const double sr = note.sampleRate;
    const double f = note.frequency;
    Oscillator square(Oscillator::Shape::Square, sr);
    Oscillator saw(Oscillator::Shape::Saw, sr);
    Svf filter(sr);
    Mono out(framesFor(tone.env.length(note.gateSeconds), sr));
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / sr;
        const double env = tone.env.at(t, note.gateSeconds);
        // Vibrato stays off until vibratoDelay, then deepens linearly for 0.2 s: 0.1 s into that
        // ramp it has half of vibratoCents.
        const double depth = std::clamp((t - tone.vibratoDelay) / 0.2, 0.0, 1.0) * tone.vibratoCents;
        const double freq = f * std::pow(2.0, depth / 1200.0 * std::sin(kTwoPi * tone.vibratoHz * t));
        const double raw = tone.squareMix * square.next(freq) + (1.0 - tone.squareMix) * saw.next(freq);
        const double cutoff = tone.cutoffHz + tone.cutoffTracking * f + tone.envelopeHz * note.velocity * std::exp(-t / tone.envelopeDecay);
        out[n] = static_cast<float>(0.4 * note.velocity * env * filter.lowpass(raw, cutoff, tone.resonance));
    }
    return out;
}

Mono glock(const NoteEvent& note, double decayScale)
{
    static constexpr std::array<double, 4> kRatios = {1.0, 2.756, 5.404, 8.933};
    static constexpr std::array<double, 4> kLevels = {1.0, 0.35, 0.16, 0.06};
    static constexpr std::array<double, 4> kDecays = {1.6, 0.5, 0.22, 0.1};
    const double sr = note.sampleRate;
    // The slowest partial sets the length, at 3.5 of its decay times: a decayScale of 0.12 gives
    // 1.6 * 0.12 * 3.5 = 0.672 s.
    const double length = kDecays[0] * decayScale * 3.5;
    Mono out(framesFor(length, sr));
    for (std::size_t p = 0; p < kRatios.size(); ++p) {
        const double freq = note.frequency * kRatios[p];
        if (!belowNyquist(freq, sr)) {
            continue;
        }
        for (std::size_t n = 0; n < out.size(); ++n) {
            const double t = static_cast<double>(n) / sr;
            const double amp = kLevels[p] * strike(t, 0.001, kDecays[p] * decayScale, length);
            out[n] += static_cast<float>(0.5 * note.velocity * amp * std::sin(kTwoPi * freq * t));
        }
    }
    return out;
}

Mono bell(const NoteEvent& note, const BellTone& tone)
{
    const double sr = note.sampleRate;
    const double f = note.frequency;
    const double length = tone.decaySeconds * 4.0;
    // Fewer sidebands on high notes keeps them under Nyquist.
    const double index = tone.index * note.velocity * std::min(1.0, 1500.0 / f);
    Mono out(framesFor(length, sr));
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / sr;
        // The modulation fades 2.5 times as fast as the note, so the metallic strike gives way to
        // a nearly pure sine.
        const double modulation = index * std::exp(-t / (0.4 * tone.decaySeconds)) * std::sin(kTwoPi * f * tone.ratio * t);
        const double amp = strike(t, 0.001, tone.decaySeconds, length);
        out[n] = static_cast<float>(0.5 * note.velocity * amp * std::sin(kTwoPi * f * t + modulation));
    }
    return out;
}

} // namespace twofloors::soundgen
