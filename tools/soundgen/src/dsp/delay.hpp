#pragma once

#include <vector>

namespace twofloors::soundgen {

// Echo that bounces between the left and right channels, darker on every repeat.
class PingPongDelay {
public:
    struct Params {
        double seconds = 0.3;
        double feedback = 0.35;
        double dampingHz = 3500.0;
    };

    PingPongDelay(double sampleRate, const Params& params);

    // Returns only the echoes.
    void process(const std::vector<float>& inLeft, const std::vector<float>& inRight,
                 std::vector<float>& outLeft, std::vector<float>& outRight) const;

private:
    double sampleRate_;
    Params params_;
};

} // namespace twofloors::soundgen
