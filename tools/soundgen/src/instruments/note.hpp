#pragma once

namespace twofloors::soundgen {

struct NoteEvent {
    double frequency = 440.0;
    double gateSeconds = 0.5; // how long the key is held
    double velocity = 0.8;    // 0..1
    double sampleRate = 44100.0;
};

} // namespace twofloors::soundgen
