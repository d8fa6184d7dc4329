/*
 * Basic operations on mono and stereo float buffers: mixing at an offset, folding a tail into a
 * loop, measuring, scaling, fading and interleaving. Mixing grows the destination as needed and
 * adds to what is there, so sounds can be layered in turn. The stereo versions mostly apply the
 * mono ones to each side, and both sides are expected to have equal length.
 */
#include "audio/buffer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace twofloors::soundgen {

// Grows with silence and never shrinks. Only the left side is tested, so the two must be kept the
// same length.
void Stereo::ensure(std::size_t frames)
{
    if (left.size() < frames) {
        left.resize(frames, 0.0f);
        right.resize(frames, 0.0f);
    }
}

// Rounds up so that a partial frame still gets room: 0.0101 s at 48000 Hz is 484.8, giving 485.
// Negative times give 0.
std::size_t framesFor(double seconds, double sampleRate)
{
    return static_cast<std::size_t>(std::ceil(std::max(0.0, seconds) * sampleRate));
}

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

double gainToDb(double gain) { return gain > 1e-10 ? 20.0 * std::log10(gain) : -200.0; }

void mixInto(Stereo& destination, const Mono& source, std::size_t at, double gain, double pan)
{
    destination.ensure(at + source.size());
    // Equal-power panning: pan -1 to 1 maps to an angle of 0 to a quarter turn, and the squares of
    // cosine and sine sum to 1. Centre gives both sides about 0.707 of the gain; -1 sends
    // everything left.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    const auto gainLeft = static_cast<float>(gain * std::cos(angle));
    const auto gainRight = static_cast<float>(gain * std::sin(angle));
    for (std::size_t i = 0; i < source.size(); ++i) {
        destination.left[at + i] += source[i] * gainLeft;
        destination.right[at + i] += source[i] * gainRight;
    }
}

void mixInto(Mono& destination, const Mono& source, std::size_t at, double gain)
{
    if (destination.size() < at + source.size()) {
        destination.resize(at + source.size(), 0.0f);
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        destination[at + i] += static_cast<float>(source[i] * gain);
    }
}

// Adds whatever rings past the loop's end onto its start, so the tail is heard when the loop
// repeats. With loopFrames 100, frame 230 lands on frame 30. Shorter buffers are padded, so the
// result has exactly loopFrames frames. loopFrames must not be 0 for a non-empty buffer, as it is
// the divisor.
void wrapInto(Mono& buffer, std::size_t loopFrames)
{
    if (buffer.size() < loopFrames) {
        buffer.resize(loopFrames, 0.0f);
    }
    for (std::size_t i = loopFrames; i < buffer.size(); ++i) {
        buffer[i % loopFrames] += buffer[i];
    }
    buffer.resize(loopFrames);
}

void wrapInto(Stereo& buffer, std::size_t loopFrames)
{
    wrapInto(buffer.left, loopFrames);
    wrapInto(buffer.right, loopFrames);
}

double peakOf(const Mono& buffer)
{
    double peak = 0.0;
    for (float s : buffer) {
        peak = std::max(peak, static_cast<double>(std::abs(s)));
    }
    return peak;
}

double peakOf(const Stereo& buffer) { return std::max(peakOf(buffer.left), peakOf(buffer.right)); }

double rmsOf(const Mono& buffer)
{
    if (buffer.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (float s : buffer) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(buffer.size()));
}

double rmsOf(const Stereo& buffer)
{
    const double left = rmsOf(buffer.left);
    const double right = rmsOf(buffer.right);
    // Averages the powers, not the two RMS values: 0.3 and 0.4 give about 0.354.
    return std::sqrt((left * left + right * right) / 2.0);
}

double loudestWindowRms(const Mono& buffer, std::size_t window)
{
    // A window longer than the buffer shrinks to the whole buffer; an empty buffer or zero window
    // returns 0.
    window = std::min(window, buffer.size());
    if (window == 0) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) {
        sum += static_cast<double>(buffer[i]) * buffer[i];
    }
    double loudest = sum;
    for (std::size_t i = window; i < buffer.size(); ++i) {
        // Slides the window by one sample, adding the new square and taking off the oldest, so the
        // cost does not grow with the window. For 1, 0, 3 and a window of 2 the sum goes from 1 to
        // 9.
        sum += static_cast<double>(buffer[i]) * buffer[i] - static_cast<double>(buffer[i - window]) * buffer[i - window];
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window));
}

void scale(Mono& buffer, double gain)
{
    for (float& s : buffer) {
        s = static_cast<float>(s * gain);
    }
}

void scale(Stereo& buffer, double gain)
{
    scale(buffer.left, gain);
    scale(buffer.right, gain);
}

// Linear ramps that bring the first and last samples to exactly zero. A fade-in of 4 frames uses
// gains 0, 0.25, 0.5 and 0.75. Each ramp is capped at the buffer's length, and where the two
// overlap both gains apply. A zero time skips its loop, so nothing is divided by zero.
void fadeEdges(Mono& buffer, double sampleRate, double inSeconds, double outSeconds)
{
    const std::size_t size = buffer.size();
    const std::size_t fadeIn = std::min(size, framesFor(inSeconds, sampleRate));
    const std::size_t fadeOut = std::min(size, framesFor(outSeconds, sampleRate));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        buffer[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        buffer[size - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
}

std::vector<float> interleave(const Stereo& buffer)
{
    std::vector<float> out(buffer.frames() * 2);
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        out[2 * i] = buffer.left[i];
        out[2 * i + 1] = buffer.right[i];
    }
    return out;
}

} // namespace twofloors::soundgen
