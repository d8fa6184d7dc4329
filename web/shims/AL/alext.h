// The few OpenAL Soft extension names the engine's OpenAL backend mentions, for emscripten's
// OpenAL, which has no alext.h. Neither extension is there in the browser: the backend asks
// alcIsExtensionPresent first and goes without them (no loopback device, no disconnect check).
#pragma once
#include <AL/alc.h>

#define ALC_CONNECTED 0x313
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_SHORT_SOFT 0x1402
#define ALC_STEREO_SOFT 0x1501
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
