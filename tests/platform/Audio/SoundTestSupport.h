#pragma once
// Shared by the engine's sound tests: the clips they play, every sample of a clip decoded whole,
// and a headless world with the engine's components and the silent backend as its audio service.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Audio/SilentAudio.h"
#include "Platform/Audio/SoundFile.h"
#include "Platform/Engine.h"
#include "Platform/PlatformComponents.h"
#include "support/FrameLength.h"
#include "support/TempFolder.h"

namespace tf::test {

/// The game's packaged clips: real music with loop points and real effects, read as data.
inline const std::string kSoundResources = TWOFLOORS_SOUND_RESOURCES_DIR;

/// Every sample of `clip`'s file, decoded whole, for comparing with what streams and plays.
inline std::vector<std::int16_t> Decoded(const tf::AudioClip& clip) {
    std::vector<std::int16_t> pcm;
    EXPECT_TRUE(tf::DecodeSoundFile(clip.file(), pcm));
    return pcm;
}

/// A headless world with the engine's own components, on the engine tests' scenes, whose
/// audio service is a silent backend the tests read.
class SoundWorld {
public:
    SoundWorld() {
        tf::WorldConfig c;
        c.scenesDir = TWOFLOORS_TEST_SCENES_DIR;
        c.resourcesDir = kSoundResources;
        c.dataDir = data.path();
        world = std::make_unique<tf::World>(c);
        tf::RegisterPlatformComponents(world->registry());
        world->ProvideService<tf::AudioBackend>(&audio);
        world->AddSystem(audio);
    }
    SoundWorld(const SoundWorld&) = delete;
    SoundWorld& operator=(const SoundWorld&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->RunFrame(kFrame);
    }

    TempFolder data;                         // before the world: its data folder
    tf::SilentAudio audio{kSoundResources};  // outlives the world's sources
    std::unique_ptr<tf::World> world;
};

}  // namespace tf::test
