#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace twofloors::soundgen {

// Schroeder/Moorer style room: eight damped combs in parallel, four allpasses in series,
// with the right channel's delays slightly longer for width.
class Reverb {
public:
    struct Params {
        double roomSize = 0.8; // 0..1, longer tail when higher
        double damping = 0.5;  // 0..1, darker tail when higher
        double width = 1.0;
        double preDelaySeconds = 0.015;
    };

    Reverb(double sampleRate, const Params& params);

    // Returns only the wet signal; the caller blends it back in.
    void process(const std::vector<float>& inLeft, const std::vector<float>& inRight,
                 std::vector<float>& outLeft, std::vector<float>& outRight);

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t index = 0;
        float store = 0.0f;
        float process(float input, float feedback, float damp);
    };
    struct Allpass {
        std::vector<float> buffer;
        std::size_t index = 0;
        float process(float input);
    };

    Params params_;
    std::size_t preDelay_;
    std::array<Comb, 8> combsLeft_, combsRight_;
    std::array<Allpass, 4> allpassLeft_, allpassRight_;
};

} // namespace twofloors::soundgen
