#pragma once
// Where a source is in its clip, told by a clock rather than by a device: the silent backend
// lives by it, and the OpenAL backend uses it to carry sounds across a lost device.
#include <cmath>

#include "Platform/Audio/AudioClip.h"

namespace tf {

/// A source's settings and progress as both backends keep them.
struct SourceState {
    AudioClipPtr clip;
    bool loop = false;
    float pitch = 1;
    float volume = 1;
    bool mute = false;
    float fadeIn = 0;     ///< of the last Play, seconds
    bool playing = false; ///< between Play and Stop (a finished clip still counts until checked)
    double position = 0;  ///< clip seconds at `since`
    double since = 0;     ///< clock seconds at which `position` held

    double length() const { return clip ? clip->length() : 0.0; }
    /// True when playing at `now`: always for a loop, otherwise until the clip's end.
    bool PlayingAt(double now) const {
        if (!playing || !clip) return false;
        return loop || position + (now - since) * pitch < length();
    }
    /// Clip seconds at `now`; wraps for a loop, stops at the end otherwise.
    double PositionAt(double now) const {
        if (!playing) return position;
        const double p = position + (now - since) * pitch;
        const double len = length();
        if (len <= 0) return 0;
        if (loop) return std::fmod(p, len);
        return p < len ? p : len;
    }
    /// Re-anchors at `now`, before the pitch changes or when a device reports the position.
    void Settle(double now) {
        position = PositionAt(now);
        since = now;
        if (playing && !PlayingAt(now)) playing = false;
    }
    /// Starts from `from` clip seconds at `now`.
    void Start(double now, double from = 0) {
        playing = clip != nullptr;
        position = from;
        since = now;
    }
};

}  // namespace tf
