#include "Assets/Scripts/BGM.h"

void BGM::Awake() {
    if (Instance && Instance != this) {
        world().Destroy(gameObject());  // a second sound player never survives
        return;
    }
    Instance = this;
}

void BGM::PlayMusic(BGMid bgmID) {
    const std::string track(ToText(bgmID));
    if (musicClip == track) return;  // the same track keeps playing without restarting
    musicClip = track;
    tf::Trace::Event("music", track);
}

void BGM::PlayEffect(const char* clip) {
    lastEffect = clip;
    tf::Trace::Event("se", clip);
}
