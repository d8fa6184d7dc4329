#pragma once
// The single sound player: the music, one effect at a time, the typing blip and the
// footsteps loop, each on its own child source ("BGM", "SE", "text", "walk").
#include <string>

#include "Assets/Scripts/Enums.h"
#include "Assets/Scripts/KeptState.h"
#include "Platform/Engine.h"

class BGM : public tf::Component {
public:
    /// Seconds over which a track rises from silence: the tracks start inside their own loop's
    /// tail, and a hard start there clicks.
    static constexpr float kTrackFadeIn = 0.04f;

    tf::AudioSource* audioSource_BGM = nullptr;   ///< child "BGM": the music (loops as the scene sets)
    tf::AudioSource* audioSource_SE = nullptr;    ///< child "SE": one effect at a time
    tf::AudioSource* audioSource_text = nullptr;  ///< child "text": the typing blip
    tf::AudioSource* audioSource_walk = nullptr;  ///< child "walk": the footsteps loop
    tf::AudioClipPtr clip_yes, clip_no, clip_elevator, clip_ding;  ///< loaded on creation

    /// Name of the track on the music source (playing or stopped), empty before the first.
    std::string MusicClip() const { return ClipName(audioSource_BGM); }
    /// Name of the last effect put on the effect source.
    std::string LastEffect() const { return ClipName(audioSource_SE); }

    // --- hooks ---
    /// The first sound player and finds its sources (a child the scene gave
    /// none gets a plain one); any later one destroys itself. Loads the four effects; music
    /// streams, so a track is opened only when it is first played.
    void Awake() override;

    // --- operations ---
    /// Switches the music to `bgmID` from its start, unless that track is already on the music
    /// source (playing or stopped): then nothing happens.
    void PlayMusic(BGMid bgmID);
    /// One typing blip shaped by the last character of `content`: lower and softer after
    /// "。", higher after "！" or "？", random pitch and volume from 0.9 to 1 otherwise.
    void PlayTextSE(const std::string& content);
    /// true: starts the footsteps loop unless it plays already; false: stops it.
    void PlayWalkSE(bool value);
    void PlayYes() { PlayEffect(clip_yes); }
    void PlayNo() { PlayEffect(clip_no); }
    void PlayDing() { PlayEffect(Loaded(clip_ding, "SE/ding")); }
    void PlayElevator() { PlayEffect(Loaded(clip_elevator, "SE/elevator")); }
    /// Loads "SE/hint" and plays it on the effect source.
    void PlayHint();
    /// Loads "SE/fly" (a joining character's head flying into the bar) and plays it on the
    /// effect source.
    void PlayFly();
    /// Loads "SE/hurt" and plays it on the effect source.
    void PlayHurt();
    /// Stops the music; the track stays on the source.
    void StopMusic();
    /// Sets the music source's volume (0 to 1).
    void SetVolume(float volume);
    /// Mutes the music, or unmutes it.
    void ToggleMute();
    /// The player's volumes (the world's kept preferences) on the music source and on the effect,
    /// typing and footstep sources; sources elsewhere (doors, the countdown's beep) take the
    /// effects' gain each time they play, through EffectsGain.
    void ApplyPreferences();
    /// The effects' gain the player chose, 0..1.
    static float EffectsGain(const tf::World& world);

private:
    static std::string ClipName(const tf::AudioSource* source) {
        return source && source->clip() ? source->clip()->name() : std::string();
    }
    /// `clip`, loaded again if it was still on its way (a browser page) when the player woke.
    const tf::AudioClipPtr& Loaded(tf::AudioClipPtr& clip, const char* path) {
        if (!clip) clip = tf::LoadAudioClip(world(), path);
        return clip;
    }
    /// Puts `clip` on the effect source and plays it, cutting off the effect playing.
    void PlayEffect(const tf::AudioClipPtr& clip);
    /// A track still on its way (a browser page downloads it after the menu shows) starts
    /// once it is in, unless other music is asked for first.
    tf::Sequence _PlayMusicWhenIn(std::string path);
};
