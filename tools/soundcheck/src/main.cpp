/*
 * Command-line front end that reports on each file named in the arguments. A file is loaded,
 * measured for levels and for its loop join, and printed as one block on stdout. Errors go to
 * stderr and are counted, which decides the exit status.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <string>

#include "soundcheck/clip.hpp"
#include "soundcheck/levels.hpp"
#include "soundcheck/loop_join.hpp"

namespace {

// Loudest channel at one frame; a one-shot should start and end near silence.
double edgeDb(const twofloors::soundcheck::Clip& clip, std::size_t frame)
{
    // Starting from zero makes a frame that is silent in all channels read -200 dBFS.
    double level = 0.0;
    for (int ch = 0; ch < clip.channels; ++ch) {
        level = std::max(level, static_cast<double>(std::abs(clip.at(frame, ch))));
    }
    return twofloors::soundcheck::toDb(level);
}

} // namespace

// Prints the figures of each clip: length, format, peak, RMS, loudness and how its end
// joins its start if it is played as a loop.
int main(int argc, char** argv)
{
    using namespace twofloors::soundcheck;
    if (argc < 2) {
        std::cerr << "usage: twofloors-soundcheck FILE...\n";
        return 2;
    }
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        // The try sits inside the loop so that one unreadable file does not keep the rest from
        // being measured.
        try {
            const Clip clip = loadClip(argv[i]);
            // Must come before the report: frames() - 1 is unsigned and would wrap round for an
            // empty clip, sending edgeDb far outside the samples.
            if (clip.frames() == 0) {
                throw std::runtime_error(std::string(argv[i]) + ": no frames");
            }
            const Levels levels = measureLevels(clip);
            const LoopJoin join = measureLoopJoin(clip);
            // fixed and setprecision stay set on the stream, so the length prints with three
            // decimals and the figures after it with two.
            std::cout << argv[i] << '\n'
                      << std::fixed << std::setprecision(3) << "  length   " << clip.seconds() << " s (" << clip.frames()
                      << " frames, " << clip.sampleRate << " Hz, " << clip.channels << " ch)\n"
                      << std::setprecision(2) << "  peak     " << levels.peakDbfs << " dBFS\n"
                      << "  rms      " << levels.rmsDbfs << " dBFS\n"
                      << "  loudness " << levels.loudnessLufs << " LUFS\n"
                      << "  edges    first sample " << edgeDb(clip, 0) << " dBFS, last " << edgeDb(clip, clip.frames() - 1) << " dBFS\n"
                      << "  as loop  step " << join.stepRatio << "x, slope " << join.slopeRatio << "x the local signal, jump "
                      << join.jumpDbfs << " dBFS (" << join.jumpToRmsDb << " dB re RMS, " << join.jumpToStepRatio
                      << "x the clip's RMS step) -> " << (isClickFree(join) ? "click-free" : "CLICK") << '\n';
        } catch (const std::exception& error) {
            std::cerr << error.what() << '\n';
            ++failures;
        }
    }
    // Status 1 means at least one file failed to load or measure, and 2 is kept for wrong usage. A
    // CLICK verdict is only printed and leaves the status at 0.
    return failures == 0 ? 0 : 1;
}
