/*
 * Renders two tables of clips to disk: music tracks as stereo Ogg Vorbis and effects as mono
 * 16-bit WAV. Each table row pairs an output path with a render function and a target level, and
 * the path also seeds the rendering. Music is scaled to an RMS target and limited, while effects
 * are scaled once by their loudest stretch and never limited. One line of figures is logged after
 * each file is written.
 */
#include "catalog.hpp"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <stdexcept>
#include <string>

#include "audio/buffer.hpp"
#include "audio/limiter.hpp"
#include "audio/ogg_serial.hpp"
#include "audio/writer.hpp"
#include "dsp/rng.hpp"
#include "effects/effects.hpp"
#include "music/music.hpp"

namespace twofloors::soundgen {

namespace {

constexpr int kSampleRate = 44100;
// Vorbis can overshoot the source's peaks a little; this leaves room for it.
constexpr double kMusicPeakCeilingDb = -1.5;
constexpr double kMusicQuality = 0.4;

struct MusicClip {
    const char* file;
    Stereo (*render)(double sampleRate, std::uint64_t seed);
    double rmsDb;
};

// Quieter tracks sit under narration or defeat; the play music pushes.
constexpr MusicClip kMusic[] = {
    {"BGM/velun_menu.ogg", renderMenuTheme, -15.0},
    {"BGM/velun_play.ogg", renderPlayTheme, -13.5},
    {"BGM/velun_win.ogg", renderWinTheme, -14.0},
    {"BGM/velun_fail.ogg", renderFailTheme, -15.0},
    {"BGM/velun_blackstart.ogg", renderBlackstartTheme, -16.0},
};

struct EffectClip {
    const char* file;
    Mono (*make)(double sampleRate, Rng& rng);
    double loudnessDb; // RMS of the loudest 100 ms
    bool loops;
};

constexpr double kEffectPeakCeilingDb = -1.5;
constexpr double kEffectWindowSeconds = 0.1;

// A little above the music; the typing blip repeats per character and the footsteps
// run under play, so both sit lower.
constexpr EffectClip kEffects[] = {
    {"SE/yes.wav", makeYes, -9.0, false},
    {"SE/no.wav", makeNo, -10.5, false},
    {"SE/ding.wav", makeDing, -9.0, false},
    {"SE/hint.wav", makeHint, -10.0, false},
    {"SE/text.wav", makeText, -16.0, false},
    {"SE/elevator.wav", makeElevator, -11.0, false},
    {"SE/fly.wav", makeFly, -12.0, false},
    {"SE/walk.wav", makeWalk, -17.0, true},
    {"SE/openDoor.wav", makeOpenDoor, -11.0, false},
    {"SE/closeDoor.wav", makeCloseDoor, -10.0, false},
    {"SE/hurt.wav", makeHurt, -9.0, false},
};

void logFigures(std::ostream& log, const char* file, std::size_t frames, double peak, double rms)
{
    log << std::left << std::setw(26) << file << std::right << std::fixed << std::setprecision(3)
        << static_cast<double>(frames) / kSampleRate << " s  peak " << std::setprecision(1) << gainToDb(peak)
        << " dBFS  rms " << gainToDb(rms) << " dBFS\n";
}

// Both levels are linear amplitudes, not decibels. A silent clip would divide by zero, so it
// throws instead, which ends the run and leaves the files already written in place.
double checkedGain(const char* file, double target, double level)
{
    if (level <= 0.0) {
        throw std::runtime_error(std::string(file) + " rendered silent");
    }
    return target / level;
}

} // namespace

void writeAllClips(const std::filesystem::path& outDir, std::ostream& log)
{
    std::filesystem::create_directories(outDir / "BGM");
    std::filesystem::create_directories(outDir / "SE");

    for (const MusicClip& clip : kMusic) {
        Stereo music = clip.render(kSampleRate, seedFor(clip.file));
        // Limiting lowers the RMS a little, so a second pass settles on the target.
        for (int pass = 0; pass < 2; ++pass) {
            scale(music, checkedGain(clip.file, dbToGain(clip.rmsDb), rmsOf(music)));
            // Limiting comes last in each pass, so the ceiling wins over the RMS target.
            limitLoop(music, kSampleRate, dbToGain(kMusicPeakCeilingDb));
        }
        writeAudio(outDir / clip.file, interleave(music), {Encoding::OggVorbis, kSampleRate, 2, kMusicQuality});
        // Has to follow writeAudio, since it rewrites the finished file; the cast keeps the low 32
        // bits of the seed.
        setOggSerial(outDir / clip.file, static_cast<std::uint32_t>(seedFor(clip.file)));
        logFigures(log, clip.file, music.frames(), peakOf(music), rmsOf(music));
    }

    for (const EffectClip& clip : kEffects) {
        Rng rng(seedFor(clip.file));
        Mono effect = clip.make(kSampleRate, rng);
        // A looping clip keeps its edges, because fades would dip to silence at every repeat.
        if (!clip.loops) {
            fadeEdges(effect, kSampleRate, 0.002, 0.01);
        }
        const double loudness = loudestWindowRms(effect, framesFor(kEffectWindowSeconds, kSampleRate));
        // The smaller gain wins, so a spiky effect stays below its loudness target. With window
        // RMS 0.2, peak 1.0 and a -9 dB target, the gains are 1.77 and 0.84; 0.84 is used and
        // loudness ends near -15.5 dB.
        scale(effect, std::min(checkedGain(clip.file, dbToGain(clip.loudnessDb), loudness),
                               checkedGain(clip.file, dbToGain(kEffectPeakCeilingDb), peakOf(effect))));
        writeAudio(outDir / clip.file, effect, {Encoding::Wav16, kSampleRate, 1, 0.0});
        logFigures(log, clip.file, effect.size(), peakOf(effect), rmsOf(effect));
    }
}

} // namespace twofloors::soundgen
