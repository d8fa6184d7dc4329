#pragma once

#include <cstddef>
#include <vector>

namespace twofloors::soundgen {

using Mono = std::vector<float>;

struct Stereo {
    Mono left;
    Mono right;

    std::size_t frames() const { return left.size(); }
    // Grows (never shrinks) both channels to at least `frames`.
    void ensure(std::size_t frames);
};

std::size_t framesFor(double seconds, double sampleRate);
double dbToGain(double db);
double gainToDb(double gain);

// Pan -1 is hard left, +1 hard right, equal power in between.
void mixInto(Stereo& destination, const Mono& source, std::size_t at, double gain, double pan);
void mixInto(Mono& destination, const Mono& source, std::size_t at, double gain);

// Folds everything past `loopFrames` back onto the start, then cuts to the loop:
// what rings over the end of the loop is heard again at its start, as it is when it repeats.
void wrapInto(Stereo& buffer, std::size_t loopFrames);
void wrapInto(Mono& buffer, std::size_t loopFrames);

double peakOf(const Mono& buffer);
double peakOf(const Stereo& buffer);
double rmsOf(const Mono& buffer);
double rmsOf(const Stereo& buffer);
// RMS of the loudest stretch of `window` frames: how loud a short sound feels.
double loudestWindowRms(const Mono& buffer, std::size_t window);
void scale(Mono& buffer, double gain);
void scale(Stereo& buffer, double gain);

// Linear ramps at both ends so a one-shot starts and stops on silence.
void fadeEdges(Mono& buffer, double sampleRate, double inSeconds, double outSeconds);

std::vector<float> interleave(const Stereo& buffer);

} // namespace twofloors::soundgen
