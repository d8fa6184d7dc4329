#pragma once
// The single sound player. This first form keeps the track and the last effect by name and
// traces them; the audio sources come with the sound work.
#include <string>

#include "Assets/Scripts/Enums.h"
#include "Platform/Engine.h"

class BGM : public tf::Component {
public:
    static inline BGM* Instance = nullptr;

    std::string musicClip;  ///< name of the track loaded on the music source
    std::string lastEffect; ///< name of the last effect played

    void Awake() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    /// Switches the music to `bgmID` unless that track is already loaded.
    void PlayMusic(BGMid bgmID);
    void PlayYes() { PlayEffect("yes"); }
    void PlayNo() { PlayEffect("no"); }

private:
    void PlayEffect(const char* clip);
};
