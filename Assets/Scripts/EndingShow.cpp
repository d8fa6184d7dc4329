#include "Assets/Scripts/EndingShow.h"

#include <algorithm>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/UIManager.h"
#include "Assets/Scripts/UIwindow.h"

namespace {
constexpr char kBannerLead[] = "恭 喜 你 解 锁 结 局 ";
constexpr char kHighlightOpen[] = "<color=#b5b5b5><b>";
constexpr char kHighlightClose[] = "</b></color>";

void SetActive(tf::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// --- hooks ---

void EndingShow::Update() {
    const tf::Input* input = world().GetService<tf::Input>();
    if (!input || !input->GetConfirmDown() || Run(world()).fade.isFading || !PageOpen()) return;
    Btn_TouchNext();
}

void EndingShowTouch::OnPointerClick(const tf::PointerEvent&) {
    if (world().Single<UIManager>() && world().Single<UIManager>()->endingShow) world().Single<UIManager>()->endingShow->Btn_TouchNext();
}

// --- setting up ---

void EndingShow::GetComponent() {
    const tf::GameObject& self = gameObject();
    const auto find = [&self](const char* path) { return self.Find(path); };
    const auto image = [&find](const char* path) {
        tf::GameObject* o = find(path);
        return o ? o->GetComponent<tf::Image>() : nullptr;
    };
    const auto text = [&find](const char* path) {
        tf::GameObject* o = find(path);
        return o ? o->GetComponent<tf::Text>() : nullptr;
    };
    CG = image("endingShow/cg");
    btn_cg = find("endingShow/btn_cg");
    btn_cg_hint = find("endingShow/btn_cg/btn_cg_hint");
    contentsBox = find("endingShow/contentsBox");
    contentTextBox = text("endingShow/contentsBox/contentTextBox");
    arrow_contentsBox = find("endingShow/contentsBox/arrow_contentsBox");
    title = find("endingShow/title");
    titleTextBox = text("endingShow/title/content/titleTextBox");

    std::string why;
    const std::optional<std::string> json = world().resources().LoadText(kTextsResource, tf::kTextResource, &why);
    if (!json) {
        tf::Log::Error("无法加载JSON文件捏: " + why);  // the reason names the file
        return;
    }
    // An unreadable resource is as good as a missing one: the texts in use stay. Read as it is
    // written, so that a line and column in the message are the file's own.
    try {
        const nlohmann::json list = tf::ParseJsonData(*json);
        if (!list.is_array()) throw std::runtime_error("not a list of ending texts");
        std::vector<Ending> texts;
        for (size_t i = 0; i < list.size(); ++i) texts.push_back(ReadEnding(list[i], "/" + std::to_string(i)));
        if (texts.empty()) throw std::runtime_error("the list of ending texts is empty");
        Kept(world()).endings.list_endingTexts = std::move(texts);
    } catch (const std::exception& e) {  // JsonDataError, or ours for a wrong shape
        tf::Log::Error(std::string("无法加载JSON文件捏: ") + kTextsResource + ": " + e.what());
    }
}

tf::Sequence EndingShow::_Initialize() {
    GetComponent();
    co_await tf::NextFrame{};
}

// --- the page ---

void EndingShow::SetState(EndingShow_State s) {
    state = s;
    tf::Trace::Event("ending-page", ToText(s));
}

bool EndingShow::PageOpen() const {
    const tf::GameObject* page = gameObject().FindChild("endingShow");
    return page && page->activeInHierarchy();
}

const Ending& EndingShow::NowEnding() const {
    static const Ending none;
    const int id = Run(world()).game.nowEndID;
    return id >= 0 && id < static_cast<int>(Kept(world()).endings.list_endingTexts.size()) ? Kept(world()).endings.list_endingTexts[static_cast<size_t>(id)] : none;
}

tf::Sequence EndingShow::ShowEnding() {
    SetState(EndingShow_State::CG);
    const int id = Run(world()).game.nowEndID;
    if (auto* bgm = world().Single<BGM>()) bgm->PlayMusic(id == 1 || id == 2 ? BGMid::velun_fail : BGMid::velun_win);
    // A replay from the gallery comes back to a page left as the last ending ended it.
    StopSequence("_ShowHint");
    StopSequence("IE_Set_contentsBox");
    SetActive(btn_cg_hint, false);
    SetActive(contentsBox, false);
    SetActive(title, false);
    co_await StartSequence("LoadCGAsync", LoadCGAsync());
    StartSequence("_ShowHint", _ShowHint());
}

tf::Sequence EndingShow::LoadCGAsync() {
    const std::string path = "Sprites/CGs/end" + std::to_string(Run(world()).game.nowEndID + 1);
    // The picture is read by the image store; the load completes at the end of this frame, as
    // any asynchronous load does, and the page shows the picture from the next one.
    const bool exists = !world().resources().FindFile(path).empty();
    co_await tf::NextFrame{};
    if (!exists || !CG) co_return;  // a missing picture keeps the one shown before
    CG->sprite = path;
    CG->SetNativeSize();
}

tf::Sequence EndingShow::_ShowHint() {
    co_await tf::WaitRealSeconds{static_cast<float>(Kept(world()).settings.time_CGWait)};
    SetActive(btn_cg_hint, true);
}

void EndingShow::Btn_TouchNext() {
    switch (state) {
        case EndingShow_State::CG: PlayContent(); break;
        case EndingShow_State::Text:
            // A paragraph still being typed is abandoned for the next one.
            ++nowIndex;
            StopSequence("IE_Set_contentsBox");
            StartSequence("IE_Set_contentsBox", IE_Set_contentsBox());
            break;
        case EndingShow_State::title:
            // With the state at score, further touches fall into the empty case below, so the next
            // page is asked for once.
            SetState(EndingShow_State::score);
            CheckAfterSetText();
            break;
        case EndingShow_State::score: break;
    }
}

void EndingShow::PlayContent() {
    StopSequence("_ShowHint");
    SetActive(btn_cg_hint, false);
    SetState(EndingShow_State::Text);
    SetActive(contentsBox, true);
    nowContents = NowEnding().contents;
    nowIndex = 0;
    StartSequence("IE_Set_contentsBox", IE_Set_contentsBox());
}

tf::Sequence EndingShow::IE_Set_contentsBox() {
    if (nowIndex >= static_cast<int>(nowContents.size())) {
        Set_title();
        co_return;
    }
    const std::string paragraph = nowContents[static_cast<size_t>(nowIndex)];
    SetActive(arrow_contentsBox, false);
    enum class Mode { no, start, end };
    Mode mode = Mode::no;
    size_t highlightStart = 0;
    std::string shown;
    const auto show = [this, &shown] {
        if (contentTextBox) contentTextBox->text = shown;
    };
    for (size_t i = 0; i < paragraph.size();) {
        // One character as the text widget draws it: an ill-formed byte is a character alone.
        const size_t length = tf::utf8::Following(paragraph, i) - i;
        const std::string c = paragraph.substr(i, length);
        if (c == "@") {
            mode = Mode::start;
            highlightStart = i;
        } else if (c == "#") {
            mode = Mode::end;
        }
        switch (mode) {
            case Mode::start:
                // The at sign itself shows nothing; a second one inside a stretch is dropped.
                if (i != highlightStart) {
                    shown += kHighlightOpen + c + kHighlightClose;
                    show();
                    if (auto* bgm = world().Single<BGM>()) bgm->PlayTextSE(c);
                    i += length;
                    co_await tf::WaitSeconds{kTypeWait};
                    continue;
                }
                break;
            case Mode::end: mode = Mode::no; break;  // the number sign is dropped
            case Mode::no:
                shown += c;
                show();
                if (auto* bgm = world().Single<BGM>()) bgm->PlayTextSE(shown);
                i += length;
                co_await tf::WaitSeconds{kTypeWait};
                continue;
        }
        i += length;
    }
    SetActive(arrow_contentsBox, true);
}

void EndingShow::Set_title() {
    SetActive(contentsBox, false);
    SetState(EndingShow_State::title);
    if (titleTextBox) titleTextBox->text = kBannerLead + NowEnding().title;
    SetActive(title, true);
    // The banner unfolds and plays the hint sound.
    if (UIwindow* window = title ? title->GetComponent<UIwindow>() : nullptr) window->Show();
}

void EndingShow::CheckAfterSetText() {
    if (!world().Single<UIManager>()) return;
    switch (Run(world()).game.gameState) {
        case GameState::ending: world().Single<UIManager>()->ChangePageWithFade(UIPage::mainMenu); break;
        case GameState::score: world().Single<UIManager>()->ChangePageWithFade(UIPage::scoreShow); break;
        case GameState::gallery: world().Single<UIManager>()->ChangePageWithFade(UIPage::gallery); break;
        default: break;  // any other state stays on the page
    }
}
