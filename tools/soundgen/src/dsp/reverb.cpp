/*
 * Adds reverberation by feeding a mono sum of the input through eight parallel comb filters per
 * side, whose total then passes through four allpass filters in series. The combs build the
 * decaying tail and the allpasses thicken it into a denser wash. Only the wet signal is returned,
 * cut to the input's length, so a caller who wants the tail must pad the input with silence.
 */
#include "dsp/reverb.hpp"

#include <cmath>

namespace twofloors::soundgen {

namespace {

// Mutually prime delay lengths tuned at 44.1 kHz; scaled for other rates.
constexpr std::array<int, 8> kCombTuning = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassTuning = {556, 441, 341, 225};
// Extra samples on every right-hand line, so that the two sides ring differently although they
// receive the same input.
constexpr int kStereoSpread = 23;

// Keeps the delay time the same at other rates: 1116 samples become 1215 at 48 kHz. The minimum of
// one sample keeps the modulo on the buffer size valid.
std::vector<float> line(int tuning, double sampleRate)
{
    const auto length = static_cast<std::size_t>(std::lround(tuning * sampleRate / 44100.0));
    return std::vector<float>(length > 0 ? length : 1, 0.0f);
}

} // namespace

// The stored value is a one-pole low-pass inside the feedback path, so high frequencies die away
// faster on each trip. A damp of 0 feeds the delayed sample back unfiltered.
float Reverb::Comb::process(float input, float feedback, float damp)
{
    const float out = buffer[index];
    store = out * (1.0f - damp) + store * damp;
    buffer[index] = input + store * feedback;
    index = (index + 1) % buffer.size();
    return out;
}

// Spreads echoes out in time; the fixed 0.5 feedback makes each recirculation half as strong as
// the last.
float Reverb::Allpass::process(float input)
{
    const float delayed = buffer[index];
    buffer[index] = input + delayed * 0.5f;
    index = (index + 1) % buffer.size();
    return delayed - input;
}

// The pre-delay is cut down to whole frames: 0.02 s at 44.1 kHz is 882.
Reverb::Reverb(double sampleRate, const Params& params)
    : params_(params), preDelay_(static_cast<std::size_t>(params.preDelaySeconds * sampleRate))
{
    for (std::size_t i = 0; i < kCombTuning.size(); ++i) {
        combsLeft_[i].buffer = line(kCombTuning[i], sampleRate);
        combsRight_[i].buffer = line(kCombTuning[i] + kStereoSpread, sampleRate);
    }
    for (std::size_t i = 0; i < kAllpassTuning.size(); ++i) {
        allpassLeft_[i].buffer = line(kAllpassTuning[i], sampleRate);
        allpassRight_[i].buffer = line(kAllpassTuning[i] + kStereoSpread, sampleRate);
    }
}

void Reverb::process(const std::vector<float>& inLeft, const std::vector<float>& inRight,
                     std::vector<float>& outLeft, std::vector<float>& outRight)
{
    const std::size_t frames = inLeft.size();
    // Clearing happens before the inputs are read, so outputs must not be the same vectors as
    // inputs.
    outLeft.assign(frames, 0.0f);
    outRight.assign(frames, 0.0f);
    // A room size from 0 to 1 maps to a feedback of 0.7 to 0.98, which stays below 1 so that the
    // tail decays.
    const auto feedback = static_cast<float>(params_.roomSize * 0.28 + 0.7);
    const auto damp = static_cast<float>(params_.damping * 0.4);
    // Width 1 gives weights 1 and 0, keeping the sides apart; width 0 gives 0.5 and 0.5, the same
    // signal on both.
    const auto wet1 = static_cast<float>(params_.width / 2.0 + 0.5);
    const auto wet2 = static_cast<float>((1.0 - params_.width) / 2.0);
    constexpr float kInputGain = 0.015f;

    for (std::size_t n = 0; n < frames; ++n) {
        // The outputs are already zero here, and skipping keeps the unsigned subtraction below
        // from wrapping.
        if (n < preDelay_) {
            continue;
        }
        const float input = (inLeft[n - preDelay_] + inRight[n - preDelay_]) * kInputGain;
        float left = 0.0f;
        float right = 0.0f;
        for (std::size_t i = 0; i < combsLeft_.size(); ++i) {
            left += combsLeft_[i].process(input, feedback, damp);
            right += combsRight_[i].process(input, feedback, damp);
        }
        for (std::size_t i = 0; i < allpassLeft_.size(); ++i) {
            left = allpassLeft_[i].process(left);
            right = allpassRight_[i].process(right);
        }
        outLeft[n] = left * wet1 + right * wet2;
        outRight[n] = right * wet1 + left * wet2;
    }
}

} // namespace twofloors::soundgen
