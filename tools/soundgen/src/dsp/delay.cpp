/*
 * Runs a mono sum of the input through two circular delay lines that feed each other, so repeats
 * alternate between left and right. The lines and damping filters are local to the call, so each
 * call starts from silence and echoes past the end of the input are cut off.
 */
#include "dsp/delay.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp/filter.hpp"

namespace twofloors::soundgen {

PingPongDelay::PingPongDelay(double sampleRate, const Params& params) : sampleRate_(sampleRate), params_(params) {}

// The outputs are cleared before the inputs are read, so they must be different vectors. The right
// input must be at least as long as the left.
void PingPongDelay::process(const std::vector<float>& inLeft, const std::vector<float>& inRight,
                            std::vector<float>& outLeft, std::vector<float>& outRight) const
{
    const std::size_t frames = inLeft.size();
    // At least one slot, so that the index can wrap with a modulo.
    const auto length = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(params_.seconds * sampleRate_)));
    std::vector<double> left(length, 0.0);
    std::vector<double> right(length, 0.0);
    OnePole dampLeft(sampleRate_, params_.dampingHz);
    OnePole dampRight(sampleRate_, params_.dampingHz);
    outLeft.assign(frames, 0.0f);
    outRight.assign(frames, 0.0f);

    std::size_t index = 0;
    for (std::size_t n = 0; n < frames; ++n) {
        // Reading a slot before overwriting it makes the delay exactly `length` frames. Ignoring
        // damping, an impulse of 1 on both sides with feedback 0.35 returns as 1 on the left, 0.35
        // on the right, then 0.1225 on the left.
        const double echoLeft = left[index];
        const double echoRight = right[index];
        // The dry signal enters on the left; each repeat crosses to the other side.
        left[index] = 0.5 * (inLeft[n] + inRight[n]) + params_.feedback * dampRight.process(echoRight);
        right[index] = params_.feedback * dampLeft.process(echoLeft);
        outLeft[n] = static_cast<float>(echoLeft);
        outRight[n] = static_cast<float>(echoRight);
        index = (index + 1) % length;
    }
}

} // namespace twofloors::soundgen
