/*
 * Plays sound through four child sources holding one clip each, so a new sound replaces the last
 * one on its source. A track that is not loaded yet is handed to the "_PlayMusicWhenIn" sequence,
 * which a different track or StopMusic cancels. Gains come from the kept preferences; the typing
 * source takes its gain at each blip, because its loudness changes with the text.
 */
#include "Assets/Scripts/BGM.h"

#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Preferences.h"

#include <string_view>

namespace {

tf::AudioSource* SourceOfChild(tf::GameObject& owner, std::string_view name) {
    tf::GameObject* child = owner.FindChild(name);
    if (!child) return nullptr;
    if (auto* source = child->GetComponent<tf::AudioSource>()) return source;
    return &child->AddComponent<tf::AudioSource>();
}

/// The last UTF-8 character of `s`, or empty.
std::string_view LastCharacter(std::string_view s) {
    size_t start = s.size();
    // Steps back over continuation bytes (10xxxxxx) to the character's first byte. For "a。", bytes
    // 61 E3 80 82, start goes from 4 to 3, 2 and 1 and stops at E3, so the last three bytes are
    // returned.
    while (start > 0) {
        --start;
        if ((static_cast<unsigned char>(s[start]) & 0xC0) != 0x80) break;  // not a continuation byte
    }
    return s.substr(start);
}

}  // namespace

void BGM::Awake() {
    // A duplicate leaves with its source pointers still null, so calls that reach it before it is
    // destroyed play nothing.
    if (world().Single<BGM>() != this) {
        world().Destroy(gameObject());  // a second sound player never survives
        return;
    }
    audioSource_BGM = SourceOfChild(gameObject(), "BGM");
    audioSource_SE = SourceOfChild(gameObject(), "SE");
    audioSource_text = SourceOfChild(gameObject(), "text");
    audioSource_walk = SourceOfChild(gameObject(), "walk");
    clip_yes = tf::LoadAudioClip(world(), "SE/yes");
    clip_no = tf::LoadAudioClip(world(), "SE/no");
    clip_elevator = tf::LoadAudioClip(world(), "SE/elevator");
    clip_ding = tf::LoadAudioClip(world(), "SE/ding");
    ApplyPreferences();
}

void BGM::PlayMusic(BGMid bgmID) {
    const std::string track(ToText(bgmID));
    if (!audioSource_BGM) return;
    // A source without a clip, as while a track is still on its way, never matches, so asking for
    // that same track again gets past this test and begins the wait anew.
    if (const auto& now = audioSource_BGM->clip(); now && now->name() == track) return;  // keeps playing as it is
    // A wait left over from an earlier request would otherwise end later and put its older track
    // over this one.
    StopSequence("_PlayMusicWhenIn");
    audioSource_BGM->SetClip(tf::LoadAudioClip(world(), "BGM/" + track));
    audioSource_BGM->Play(kTrackFadeIn);
    // A null clip alone is not enough to wait for: a track that is simply absent is not Coming,
    // and no sequence starts for it.
    if (!audioSource_BGM->clip() && world().resources().Coming("BGM/" + track))
        StartSequence("_PlayMusicWhenIn", _PlayMusicWhenIn("BGM/" + track));
    tf::Trace::Event("music", track);
}

tf::Sequence BGM::_PlayMusicWhenIn(std::string path) {
    co_await tf::WaitWhile{[this, path] { return world().resources().Coming(path); }};
    // The source needs no null test here, because PlayMusic, which starts this sequence, has
    // already returned if it is null.
    audioSource_BGM->SetClip(tf::LoadAudioClip(world(), path));
    audioSource_BGM->Play(kTrackFadeIn);
}

void BGM::PlayTextSE(const std::string& content) {
    if (!audioSource_text) return;
    const std::string_view last = LastCharacter(content);
    if (last == "。") {
        audioSource_text->SetPitch(0.9f);
        audioSource_text->SetVolume(0.9f * EffectsGain(world()));
    } else if (last == "！" || last == "？") {
        audioSource_text->SetPitch(1.1f);
        audioSource_text->SetVolume(EffectsGain(world()));
    } else {
        // An ordinary character takes two draws from the world's random source, volume first,
        // while the punctuation branches take none, so the text typed affects what later draws
        // return.
        audioSource_text->SetVolume(world().random().Range(0.9f, 1.0f) * EffectsGain(world()));
        audioSource_text->SetPitch(world().random().Range(0.9f, 1.0f));
    }
    audioSource_text->Play();
}

void BGM::PlayWalkSE(bool value) {
    if (!audioSource_walk) return;
    if (!value) {
        audioSource_walk->Stop();
        return;
    }
    // Lets a caller pass true repeatedly without the loop jumping back to its start each time.
    if (!audioSource_walk->isPlaying()) audioSource_walk->Play();
}

void BGM::PlayHint() { PlayEffect(tf::LoadAudioClip(world(), "SE/hint")); }

void BGM::PlayFly() { PlayEffect(tf::LoadAudioClip(world(), "SE/fly")); }
void BGM::PlayHurt() { PlayEffect(tf::LoadAudioClip(world(), "SE/hurt")); }

void BGM::PlayEffect(const tf::AudioClipPtr& clip) {
    if (!audioSource_SE) return;
    audioSource_SE->SetClip(clip);
    audioSource_SE->Play();
    tf::Trace::Event("se", LastEffect());
}

void BGM::StopMusic() {
    // Without this, a track still on its way would start by itself after the music was stopped.
    StopSequence("_PlayMusicWhenIn");
    if (audioSource_BGM) audioSource_BGM->Stop();
}

void BGM::SetVolume(float volume) {
    if (audioSource_BGM) audioSource_BGM->SetVolume(volume);
}

void BGM::ToggleMute() {
    if (audioSource_BGM) audioSource_BGM->SetMute(!audioSource_BGM->mute());
}

void BGM::ApplyPreferences() {
    const Preferences& p = Kept(world()).preferences;
    if (audioSource_BGM) audioSource_BGM->SetVolume(p.MusicGain());
    if (audioSource_SE) audioSource_SE->SetVolume(p.EffectsGain());
    if (audioSource_walk) audioSource_walk->SetVolume(p.EffectsGain());
}

float BGM::EffectsGain(const tf::World& world) { return Kept(world).preferences.EffectsGain(); }
