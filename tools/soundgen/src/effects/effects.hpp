#pragma once

#include "audio/buffer.hpp"
#include "dsp/rng.hpp"

namespace twofloors::soundgen {

// Interface sounds.
Mono makeYes(double sampleRate, Rng& rng);   // confirm: two rising chimes
Mono makeNo(double sampleRate, Rng& rng);    // refuse: two falling buzzes
Mono makeDing(double sampleRate, Rng& rng);  // time bonus bell
Mono makeHint(double sampleRate, Rng& rng);  // sparkle for items and notices
Mono makeText(double sampleRate, Rng& rng);  // dialogue typing blip, replayed per character

// World sounds.
Mono makeElevator(double sampleRate, Rng& rng);  // whoosh between floors and an arrival chime
Mono makeFly(double sampleRate, Rng& rng);       // a joining head's swish into the bar, landing on a chime
Mono makeWalk(double sampleRate, Rng& rng);      // two footsteps, one seamless loop
Mono makeOpenDoor(double sampleRate, Rng& rng);
Mono makeCloseDoor(double sampleRate, Rng& rng);
Mono makeHurt(double sampleRate, Rng& rng);

} // namespace twofloors::soundgen
