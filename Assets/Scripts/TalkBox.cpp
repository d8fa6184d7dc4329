#include "Assets/Scripts/TalkBox.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Assets/Scripts/AttentionGlobal.h"
#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/BlackTalkPanel.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/PartnerEnterTrigger.h"
#include "Assets/Scripts/PauseMenu.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/Preferences.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TalkDataFile.h"
#include "Assets/Scripts/TalkTyping.h"
#include "Assets/Scripts/TimeManager.h"

// Index: participant, hooks, starting a talk, loading a talk, the narration panel, skipping
// and stopping, names, sequences, widgets.

namespace {
constexpr std::string_view kNarrator = "black";
constexpr int kPanelFadeSteps = 30;  ///< the panel fades out over this many fixed steps, plus one at full alpha
const std::string kTalkFolder = "Datas/TalkDatas/";
const std::string kProfileFolder = "Sprites/Profiles/";

template <class T>
T* ComponentAt(tf::GameObject* root, std::string_view path) {
    tf::GameObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

void SetActive(tf::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void SetText(tf::Text* text, std::string value) {
    if (!text) return;
    text->text = std::move(value);
    text->visibleCharacters = -1;
}
}  // namespace

// --- participant ---

void TalkBox::GetComponent() {
    CG = tf::Component::GetComponent<tf::CanvasGroup>();
    profile = ComponentAt<tf::Image>(&gameObject(), "bg/avatar");
    if (!profile) profile = ComponentAt<tf::Image>(&gameObject(), "avatar");
    rect_bg = ComponentAt<tf::RectTransform>(&gameObject(), "bg");
    txt_content = ComponentAt<tf::Text>(&gameObject(), "bg/content");
    txt_talker = ComponentAt<tf::Text>(&gameObject(), "bg/talker");
    arrow = gameObject().Find("bg/arrow");
    // The panel is a sibling: a child of the box's parent, or a root beside it.
    if (tf::GameObject* parent = gameObject().parent()) black = parent->FindChild("black");
    else if (tf::Scene* scene = gameObject().scene()) black = scene->FindRoot("black");
    txt_blackText = ComponentAt<tf::Text>(black, "content");
    arrow_black = black ? black->Find("arrow_black") : nullptr;
    CG_black = black ? black->GetComponent<tf::CanvasGroup>() : nullptr;

    if (rect_bg) {
        // Laid out below a canvas the rectangle knows its size; otherwise its size is its delta.
        const tf::Rect r = rect_bg->rect();
        const tf::Vector2 size = r.width > 0 || r.height > 0 ? tf::Vector2{r.width, r.height} : rect_bg->sizeDelta;
        bg_width_max = static_cast<int>(size.x);
        bg_height_max = static_cast<int>(size.y);
    }
    // Lines are shown as written: a tag inside one is typed like any other text, and every
    // character typed is one character drawn.
    if (txt_content) txt_content->supportRichText = false;
    if (txt_blackText) txt_blackText->supportRichText = false;
    if (CG_black) {
        CG_black->alpha = 0;
        CG_black->interactable = false;
        CG_black->blocksRaycasts = false;
    }
    if (black) {
        if (!black->GetComponent<BlackTalkPanel>()) black->AddComponent<BlackTalkPanel>();
        black->SetActive(false);
    }
}

void TalkBox::Restart() {
    ExitGame();
    StartSequence("PlayRandomTalk", PlayRandomTalk());
}

void TalkBox::ExitGame() {
    StopAllTalk();
    SetText(txt_blackText, "");
    SetActive(arrow_black, false);
}

// --- hooks ---

void TalkBox::Awake() {
    InitializationBaseClass::Awake();
    // A new run started on another floor unloads it with no broadcast before: a rescue stored
    // then would outlive its object.
    Events(world()).Event_BeforeUnloadNowScene.Subscribe(GameEvent<>::Bind<&TalkBox::OnBeforeUnloadScene>(this));
}

void TalkBox::OnDestroy() {
    Events(world()).Event_BeforeUnloadNowScene.Unsubscribe(GameEvent<>::Bind<&TalkBox::OnBeforeUnloadScene>(this));
}

void TalkBox::Update() {
    const tf::Input* input = world().GetService<tf::Input>();
    // The pause panel covers the box: the key is not the box's then.
    if (!input || !input->GetConfirmDown() || Run(world()).fade.isFading || PauseMenu::IsShown(world())) return;
    // While the notice window is up the key is the notice's: it closes it, and skips nothing.
    if (AttentionGlobal::IsShown(world())) return;
    if (PanelUp() && (!CG_black || CG_black->interactable)) Btn_SkipBlackTalk();
    else if (boxShown_) Btn_SkipOneTalk();
}

void TalkBox::OnPointerClick(const tf::PointerEvent&) {
    // While the notice unfolds or folds it takes no touches, and the game is paused: a touch
    // on the box then must not skip the line behind it.
    if (boxShown_ && !AttentionGlobal::IsShown(world()) && !PauseMenu::IsShown(world())) Btn_SkipOneTalk();
}

// --- starting a talk ---

bool TalkBox::PlayAllTalk(const std::string& talkDataID, PartnerEnterTrigger* trigger) {
    if (state().hash_haveTalkedID.contains(talkDataID)) return false;
    // Marked before loading: a missing talk is not tried again in this run either.
    state().hash_haveTalkedID.insert(talkDataID);
    tf::Trace::Event("talk", talkDataID);
    talkID_ = talkDataID;
    lineIndex_ = 0;
    StopSequence("PlayerAllTalks");
    StopSequence("PlayOneTalk");
    queue_talkDatas.clear();
    // A rescue whose talk is cut off joins now, never lost.
    PartnerComeHereEnterTeam();
    if (trigger) partnerEnterTrigger = trigger;
    const bool loaded = AddTalkData(talkDataID);
    StartSequence("PlayerAllTalks", PlayerAllTalks());
    return loaded;
}

// --- loading a talk ---

bool TalkBox::AddTalkData(const std::string& talkDataID) {
    const std::string path = kTalkFolder + talkDataID;
    std::string why;
    const std::optional<std::string> text = world().resources().LoadText(path, tf::kTextResource, &why);
    if (!text) {
        tf::Log::Error("无法加载JSON文件捏: " + why);  // the reason names the talk
        return false;
    }
    const std::optional<List_TalkData> talk = ReadTalkData(*text, &why);
    if (!talk) {
        tf::Log::Error("对话数据不是对话行的数组，按空对话处理: " + path + ": " + why);
        return true;
    }
    // The team is asked once, now: someone joining mid-talk brings no dropped line back.
    for (const TalkData& line : talk->list)
        if (Player::IncludeThis(world(), line.needWho)) queue_talkDatas.push_back(line);
    return true;
}

void TalkBox::AddToRandomTalkList(tf::World& world, const std::string& talkDataID) {
    if (std::find(Run(world).talk.randomTalkList.begin(), Run(world).talk.randomTalkList.end(), talkDataID) != Run(world).talk.randomTalkList.end()) return;
    if (Run(world).talk.hash_haveTalkedID.contains(talkDataID)) return;
    Run(world).talk.randomTalkList.push_back(talkDataID);
}

// --- the narration panel ---

void TalkBox::SetBlackTalk(bool value) {
    if (!value) {
        if (PanelUp()) StartSequence(HideBlackTalk());
        return;
    }
    SetActive(black, true);
    if (CG_black) {
        CG_black->alpha = 1;
        CG_black->interactable = true;
        CG_black->blocksRaycasts = true;
    }
    blackTalkShown = true;
    TimeManager::SetTimeOn(world(), false, TimeManager::kTimeNormal);
    if (auto* bgm = world().Single<BGM>()) bgm->PlayMusic(BGMid::velun_blackstart);
}

bool TalkBox::PanelUp() const { return black ? black->activeSelf() : blackTalkShown; }

bool TalkBox::NarrationCovers() const { return PanelUp() && (!CG_black || CG_black->blocksRaycasts); }

// --- skipping and stopping ---

void TalkBox::Btn_SkipOneTalk() {
    StopSequence("PlayOneTalk");
    StopSequence("PlayerAllTalks");  // abandoned with its line already; no second loop ever
    StartSequence("PlayerAllTalks", PlayerAllTalks());
}

void TalkBox::Btn_SkipBlackTalk() {
    StopSequence("PlayOneTalk");
    StopSequence("PlayerAllTalks");
    queue_talkDatas.clear();
    StartSequence("PlayerAllTalks", PlayerAllTalks());
}

void TalkBox::StopAllTalk() {
    StopSequence("PlayOneTalk");
    StopSequence("PlayerAllTalks");
    StopSequence("PlayRandomTalk");
    queue_talkDatas.clear();
    state().hash_haveTalkedID.clear();
    state().randomTalkList.clear();
    partnerEnterTrigger = nullptr;
    SetBoxShown(false);
    state().isTalking = false;
}

void TalkBox::PartnerComeHereEnterTeam() {
    PartnerEnterTrigger* trigger = partnerEnterTrigger;
    partnerEnterTrigger = nullptr;
    if (trigger) trigger->EnterTeam();
}

// --- names ---

std::string TalkBox::CharaIDTransCharaName(const std::string& charaID) {
    const bool va = charaID.starts_with("va");
    const tf::Color color = va ? color_va : color_ro;
    if (txt_talker) txt_talker->color = color;
    if (txt_content) txt_content->color = color;
    return va ? "瓦棠" : "洛岚";
}

// --- sequences ---

tf::Sequence TalkBox::PlayerAllTalks() {
    while (!queue_talkDatas.empty()) {
        state().isTalking = true;
        SetBoxShown(false);
        SetActive(arrow, false);
        SetText(txt_blackText, "");
        SetActive(arrow_black, false);
        now_talker = queue_talkDatas.front().talker;
        now_content = queue_talkDatas.front().content;
        queue_talkDatas.pop_front();
        if (tf::Trace::Enabled()) tf::Trace::Event("line", talkID_ + " " + std::to_string(lineIndex_));
        ++lineIndex_;
        co_await StartSequence("PlayOneTalk", PlayOneTalk());
    }
    state().isTalking = false;
    SetBoxShown(false);
    SetActive(arrow, false);
    SetBlackTalk(false);
    PartnerComeHereEnterTeam();
}

tf::Sequence TalkBox::PlayOneTalk() {
    const size_t length = Utf16Length(now_content);
    const bool narrated = now_talker == kNarrator;
    if (!narrated) {
        SetBoxShown(true);
        if (profile) {
            const std::string sprite = kProfileFolder + now_talker;
            profile->sprite = world().resources().FindFile(sprite).empty() ? std::string() : sprite;
        }
        const std::string name = CharaIDTransCharaName(now_talker) + ":";
        if (txt_talker) txt_talker->text = name;
        // A new line widens the box from the start; a growth still running from a skipped line
        // would fight this one over the size.
        StopSequence("Play_bg");
        StartSequence("Play_bg", Play_bg());
    }
    // The box types from nothing while it grows; the narration panel from the first character.
    tf::Text* text = narrated ? txt_blackText : txt_content;
    for (size_t k = narrated ? 1 : 0; k <= length; ++k) {
        const std::string shown = ShowTyped(text, now_content, k);
        if (auto* bgm = world().Single<BGM>()) bgm->PlayTextSE(shown);
        co_await tf::WaitWhile{[this] { return Run(world()).fade.isFading; }};
        co_await tf::WaitSeconds{time_TextWait * Kept(world()).preferences.TextWaitFactor()};
    }
    SetActive(narrated ? arrow_black : arrow, true);
    co_await tf::WaitSeconds{time_SentenceWait};
}

tf::Sequence TalkBox::Play_bg() {
    int w = world().Single<Settings>() ? world().Single<Settings>()->boxWidth_start : 200;
    const int step = world().Single<Settings>() ? world().Single<Settings>()->time_BoxWait : 40;
    while (rect_bg) {
        // A growth that cannot widen shows the full box at once instead of never ending.
        if (w >= bg_width_max || step <= 0) {
            rect_bg->SetSizeWithCurrentAnchors(tf::Axis::Horizontal, static_cast<float>(bg_width_max));
            rect_bg->SetSizeWithCurrentAnchors(tf::Axis::Vertical, static_cast<float>(bg_height_max));
            KeepInsideBox();
            co_return;
        }
        rect_bg->SetSizeWithCurrentAnchors(tf::Axis::Horizontal, BoxWidthFor(w));
        rect_bg->SetSizeWithCurrentAnchors(tf::Axis::Vertical, static_cast<float>(bg_height_max));
        KeepInsideBox();
        w += step;
        co_await tf::NextFixedStep{};
    }
}

tf::Sequence TalkBox::HideBlackTalk() {
    if (CG_black) {
        CG_black->interactable = false;
        CG_black->blocksRaycasts = false;
    }
    for (int i = kPanelFadeSteps; i >= 0; --i) {
        if (CG_black) CG_black->alpha = static_cast<float>(i) / kPanelFadeSteps;
        co_await tf::NextFixedStep{};
    }
    SetActive(black, false);
    blackTalkShown = false;
    co_await tf::NextFixedStep{};
    TimeManager::SetTimeOn(world(), true, TimeManager::kTimeNormal);
}

tf::Sequence TalkBox::PlayRandomTalk() {
    const tf::Vector2 range = world().Single<Settings>() ? world().Single<Settings>()->ranTime : tf::Vector2{};
    // Both bounds cut to whole seconds; the upper one is never drawn. Bounds given the wrong
    // way round (or equal) wait the lower one, never below a second, so chatter cannot spin.
    const int low = static_cast<int>(range.x), high = static_cast<int>(range.y);
    const int seconds = low < high ? world().random().Range(low, high) : std::max(low, 1);
    co_await tf::WaitSeconds{static_cast<float>(seconds)};
    if (!state().randomTalkList.empty() && !state().isTalking && !Run(world()).fade.isFading) {
        const int index = world().random().Range(0, static_cast<int>(state().randomTalkList.size()));
        const std::string id = state().randomTalkList[static_cast<size_t>(index)];
        // Tried once: removed whether or not it then plays.
        state().randomTalkList.erase(state().randomTalkList.begin() + index);
        PlayAllTalk(id, nullptr);
    }
    StartSequence("PlayRandomTalk", PlayRandomTalk());
}

// --- widgets ---

void TalkBox::SetBoxShown(bool on) {
    boxShown_ = on;
    if (!CG) return;
    CG->alpha = on ? 1.0f : 0.0f;
    // The hidden box lies over the bottom of the screen, where a thumb steers: it takes no
    // touches while it is not shown.
    CG->blocksRaycasts = on;
}

namespace {
/// `rect`'s placement in the local units of `box`'s own rectangle (its left edge, its width).
struct Span {
    float left = 0, right = 0, em = 0;
};

std::optional<Span> SpanInBox(const tf::ScreenBox& box, const tf::GameObject& object, int fontSize) {
    const auto* rt = object.GetComponent<tf::RectTransform>();
    const auto placed = rt ? rt->screenBox() : std::nullopt;
    if (!placed || box.scale.x == 0) return std::nullopt;
    const tf::Rect r = placed->ScreenRect(), b = box.ScreenRect();
    const float k = 1 / std::abs(box.scale.x);  // box units per screen point
    return Span{(r.x - b.x) * k, (r.xMax() - b.x) * k, fontSize * std::abs(placed->scale.x) * k};
}

constexpr float kBoxInnerMargin = 20;  ///< layout units kept clear inside the box's right edge
}  // namespace

float TalkBox::BoxWidthFor(int w) const {
    float least = 0;
    if (profile && rect_bg && profile->gameObject().parent() == &rect_bg->gameObject()) {
        if (const auto box = rect_bg->screenBox())
            if (const auto span = SpanInBox(*box, profile->gameObject(), 0)) least = span->right + std::max(0.0f, span->left);
    }
    return std::min(static_cast<float>(bg_width_max), std::max(static_cast<float>(w), least));
}

void TalkBox::KeepInsideBox() {
    const auto box = rect_bg ? rect_bg->screenBox() : std::nullopt;
    if (!box) return;
    const float room = box->local.width - kBoxInnerMargin;
    // How many characters, each at most an em wide, fit between the text's left edge and the
    // box's; all of them once the text's own rectangle is inside (it wraps within it).
    const auto fitting = [&](const tf::Text& text) -> int {
        const auto span = SpanInBox(*box, text.gameObject(), text.fontSize);
        if (!span || span->right <= room || span->em <= 0) return -1;
        return std::max(0, static_cast<int>((room - span->left) / span->em));
    };
    if (txt_talker) {
        const int fits = fitting(*txt_talker);
        const int length = static_cast<int>(tf::utf8::Length(txt_talker->text));
        txt_talker->visibleCharacters = fits < 0 || fits >= length ? -1 : 0;  // the name whole or not yet
    }
    if (txt_content) {
        const int fits = fitting(*txt_content);
        const int typed = typedCharacters_;
        if (fits < 0) txt_content->visibleCharacters = typed;
        else txt_content->visibleCharacters = typed < 0 ? fits : std::min(typed, fits);
    }
}

std::string TalkBox::ShowTyped(tf::Text* text, const std::string& content, size_t units) {
    const TypedPrefix prefix = PrefixOfUnits(content, units);
    if (text) {
        // The whole line stays the text, so its layout never changes while it is revealed.
        if (text->text != content) text->text = content;
        // Once the whole line is out, all of it is drawn, whatever the count says.
        text->visibleCharacters = prefix.bytes == content.size() ? -1 : prefix.characters;
        if (text == txt_content) {
            typedCharacters_ = text->visibleCharacters;
            KeepInsideBox();
        }
    }
    return content.substr(0, prefix.bytes);
}
