#include "audio/limiter.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace twofloors::soundgen {

void limitLoop(Stereo& loop, double sampleRate, double ceiling, double lookaheadSeconds, double releaseSeconds)
{
    const std::size_t frames = loop.frames();
    if (frames == 0) {
        return;
    }
    std::vector<double> needed(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double level = std::max(std::abs(loop.left[i]), std::abs(loop.right[i]));
        needed[i] = level > ceiling ? ceiling / level : 1.0;
    }
    const auto reach = static_cast<long>(std::min(frames / 2, framesFor(lookaheadSeconds, sampleRate)));
    const auto n = static_cast<long>(frames);
    auto wrap = [n](long i) { return static_cast<std::size_t>(((i % n) + n) % n); };

    // Lowest needed gain within `reach` either side (sliding minimum).
    std::vector<double> held(frames);
    std::deque<long> window;
    for (long i = -reach; i < n + reach; ++i) {
        while (!window.empty() && needed[wrap(window.back())] >= needed[wrap(i)]) {
            window.pop_back();
        }
        window.push_back(i);
        const long centre = i - reach;
        if (centre >= 0) {
            while (window.front() < centre - reach) {
                window.pop_front();
            }
            held[static_cast<std::size_t>(centre)] = needed[wrap(window.front())];
        }
    }

    // Averaging the held curve over the same span smooths the attack; every value in the
    // span is at most the gain needed at the centre, so the average is too.
    std::vector<double> smooth(frames);
    double sum = 0.0;
    for (long j = -reach; j <= reach; ++j) {
        sum += held[wrap(j)];
    }
    const double span = static_cast<double>(2 * reach + 1);
    for (long i = 0; i < n; ++i) {
        smooth[static_cast<std::size_t>(i)] = sum / span;
        sum += held[wrap(i + reach + 1)] - held[wrap(i - reach)];
    }

    // Release back towards unity; two laps so the start picks up the end's state.
    const double recovery = 1.0 - std::exp(-1.0 / (releaseSeconds * sampleRate));
    double gain = 1.0;
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < frames; ++i) {
            gain = std::min(smooth[i], gain + (1.0 - gain) * recovery);
            if (lap == 1) {
                loop.left[i] = static_cast<float>(loop.left[i] * gain);
                loop.right[i] = static_cast<float>(loop.right[i] * gain);
            }
        }
    }
}

} // namespace twofloors::soundgen
