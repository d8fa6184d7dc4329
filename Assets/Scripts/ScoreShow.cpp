#include "Assets/Scripts/ScoreShow.h"

#include <utf8.h>

#include <algorithm>

#include "Assets/Scripts/Extensions.h"
#include "Assets/Scripts/FadeCanvas.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/UIManager.h"

// ScoreShow.cpp: the run's result, widgets, the personal build, the arcade build, the name
// check and entry, the portraits.

namespace {

// --- the run's result ---

struct RunResult {
    int rescued = 0;  // the protagonist is not counted
    int time = 0;     // seconds used
    bool book = false;
};

RunResult ThisRun(const tf::World& world) {
    return {std::max(0, Run(world).player.list_charaIDinTeam.Count() - 1), TimeManager::GetCostTime(world),
            Player::IncludeThisItem(world, ItemID::book)};
}

std::string BookText(bool book) { return book ? "获得书" : "未获得关键道具"; }

// Null when either the object or its Text is missing, so callers test the result before use.
tf::Text* TextAt(const tf::GameObject& root, std::string_view path) {
    const tf::GameObject* o = root.Find(path);
    return o ? o->GetComponent<tf::Text>() : nullptr;
}

void Show(tf::Graphic* g, bool on) {
    if (g) g->SetEnabled(on);
}

void Activate(tf::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

// --- hooks ---

void ScoreShow::Update() {
    // The portraits belong to this page; whatever page comes next must not show them.
    if (!PageOpen()) {
        if (tf::GameObject* charas = world().FindByPath("/Charas"); charas && charas->activeSelf()) charas->SetActive(false);
        return;
    }
    const tf::Input* input = world().GetService<tf::Input>();
    if (!input || !input->GetConfirmDown() || Run(world()).fade.isFading) return;
    if (obj_attention && obj_attention->activeSelf()) Btn_HideAttention();
    else Btn_CheckPlayerIDAndSave();
}

bool ScoreShow::PageOpen() const {
    const tf::GameObject* page = gameObject().FindChild("scoreShow");
    // A page whose own flag is on but whose parent is inactive counts as closed.
    return page && page->activeInHierarchy();
}

// --- widgets ---

void ScoreShow::GetComponent() {
    const tf::GameObject& root = gameObject();
    personalVersion = root.Find("scoreShow/personalVersion");
    txt_score = TextAt(root, "scoreShow/personalVersion/textBox");
    img_newRecord = TextAt(root, "scoreShow/personalVersion/newScore");
    const tf::GameObject* rank = root.Find("scoreShow/personalVersion/rank");
    txt_Rank = rank ? rank->GetComponentInChildren<tf::Text>(true) : nullptr;
    publicVersion = root.Find("scoreShow/arcadeVersion");
    thisScore = TextAt(root, "scoreShow/arcadeVersion/thisScore");
    rankText = TextAt(root, "scoreShow/arcadeVersion/rankText");
    rankIndex = TextAt(root, "scoreShow/arcadeVersion/rankIndex");
    InputFieldTitle = TextAt(root, "scoreShow/arcadeVersion/InputFieldTitle");
    InputFieldBox = root.Find("scoreShow/arcadeVersion/InputField");
    obj_attention = root.Find("scoreShow/attention");
    text_attention = TextAt(root, "scoreShow/attention/Text");
}

tf::Sequence ScoreShow::_UpdateUI() {
    GetComponent();
    Activate(obj_attention, false);
    left_ = false;
    if (Kept(world()).game.isArcade) co_await StartSequence(UpdateUI_pb());
    else co_await StartSequence(UpdateUI_pn());
}

// --- personal version ---

tf::Sequence ScoreShow::UpdateUI_pn() {
    Activate(publicVersion, false);
    Activate(personalVersion, true);
    const ::SaveData& best = Kept(world()).saves.saveData;
    const int bestRescued = std::max(0, best.charas.Count() - 1);
    const RunResult run = ThisRun(world());

    const int bestScore = bestRescued + (best.hasBook ? 1 : 0);
    const int score = run.rescued + (run.book ? 1 : 0);
    const bool newRecord = score > bestScore || (score == bestScore && run.time < best.time);
    // The mark waits for the save: a record that could not be kept (the folder cannot be
    // written, another copy kept a better run) is not claimed.
    Show(img_newRecord, false);

    // The rank word counts the rescued only; the book shows in the score.
    if (txt_Rank) txt_Rank->text = run.rescued > rank_Ex ? "优" : run.rescued > rank_Gd ? "良" : "及格";

    if (txt_score) {
        std::string text = "历史最佳成绩：\n";
        if (best.time == 9999) text += "　无\n";  // nothing recorded yet
        else
            text += "　救出<b><color=green>" + std::to_string(bestRescued) + "</color></b>人，耗时<b><color=green>" +
                    std::to_string(best.time) + "</color></b>秒，" + BookText(best.hasBook) + "\n";
        text += "本次成绩：\n　救出<b><color=green>" + std::to_string(run.rescued) + "</color></b>人，耗时<b><color=green>" +
                std::to_string(run.time) + "</color></b>秒，" + BookText(run.book);
        txt_score->text = std::move(text);
    }
    co_await tf::NextFrame{};
    ShowThisScoreCharas();
    if (world().Single<SaveManager>()) {
        const bool kept = world().Single<SaveManager>()->SavePersonalData(newRecord);
        Show(img_newRecord, kept);
        if (kept) tf::Trace::Event("record");
    }
}

// --- arcade version ---

bool ScoreShow::IsPlaced() const {
    return thisRank >= 0 && thisRank < Kept(world()).settings.rankingListCountMax;  // kNotPlaced is below 0
}

tf::Sequence ScoreShow::UpdateUI_pb() {
    Activate(publicVersion, true);
    Activate(personalVersion, false);
    Activate(obj_attention, false);
    const RunResult run = ThisRun(world());
    playerData_this = PlayerData(run.rescued, run.time, "", run.book);

    const TrackedList<PlayerData>& ranking = Kept(world()).saves.playerDataList;
    const int n = ranking.Count();
    const int limit = Kept(world()).settings.rankingListCountMax;
    // A list longer than the limit (the limit was lowered) places a run only when it beats the
    // last entry and still lands within the limit; a limit of 0 or less places nothing.
    if (limit > 0 && (n < limit || (n > 0 && Extensions::CompareScore(playerData_this, ranking[n - 1])))) {
        const int index = GetRankIndex();
        thisRank = index < limit ? index : kNotPlaced;
    } else {
        thisRank = kNotPlaced;
    }
    co_await tf::NextFrame{};
    UpdateUI_Public();
}

void ScoreShow::UpdateUI_Public() {
    const bool placed = IsPlaced();
    Show(rankText, placed);
    Show(rankIndex, placed);
    Show(InputFieldTitle, placed);
    Activate(InputFieldBox, placed);
    if (InputFieldBox)
        if (auto* field = InputFieldBox->GetComponent<tf::InputField>()) field->characterLimit = kNameLengthMax;

    const PlayerData& d = playerData_this;
    if (thisScore)
        thisScore->text = "本次成绩：救出<color=green><b> " + std::to_string(d.charaNum) + "</b></color>人，耗时<color=green><b>" +
                          std::to_string(d.costTime) + "</b></color>秒，" + BookText(d.hasBook);
    // Shown counting from one: index 0 reads as 1.
    if (rankIndex && placed) rankIndex->text = "<color=red><b>" + std::to_string(thisRank + 1) + "</b></color>!!!!";
    ShowThisScoreCharas();
}

int ScoreShow::GetRankIndex() const {
    const TrackedList<PlayerData>& ranking = Kept(world()).saves.playerDataList;
    int lo = 0;
    int hi = ranking.Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Extensions::CompareScore(playerData_this, ranking[mid])) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

// --- the name and the entry ---

bool ScoreShow::IsValidName(std::string_view name) {
    const char* it = name.data();
    const char* const end = name.data() + name.size();
    // Must precede the loop: unchecked::next does no bounds check, so a sequence cut off at the
    // end would be read past the buffer.
    if (name.empty() || ::utf8::find_invalid(it, end) != end) return false;
    while (it != end) {
        const auto cp = static_cast<char32_t>(::utf8::unchecked::next(it));
        const bool ideograph = cp >= 0x4E00 && cp <= 0x9FA5;
        const bool letter = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
        const bool digit = cp >= '0' && cp <= '9';
        // One code point outside the three ranges refuses the whole name, so a space, an
        // underscore or a full-width digit is enough.
        if (!ideograph && !letter && !digit) return false;
    }
    return true;
}

std::string ScoreShow::TypedName() const {
    if (!InputFieldBox) return {};
    const auto* field = InputFieldBox->GetComponent<tf::InputField>();
    return field ? field->text : std::string{};
}

void ScoreShow::Btn_CheckPlayerIDAndSave() {
    // The page is covered and left after the first act; a second press must not enter the
    // run twice or start a second page change.
    if (left_) return;
    UIManager* pages = world().Single<UIManager>();
    if (!Kept(world()).game.isArcade || !IsPlaced()) {
        left_ = true;
        if (pages) pages->ChangePageWithFade(UIPage::mainMenu);
        return;
    }
    const std::string name = TypedName();
    if (!IsValidName(name)) {
        tf::Trace::Event("name-refused", "illegal");
        ShowAttention(Settings::attention_illegalityName);
        return;
    }
    const TrackedList<PlayerData>& ranking = Kept(world()).saves.playerDataList;
    if (std::any_of(ranking.begin(), ranking.end(), [&](const PlayerData& d) { return d.playerID == name; })) {
        tf::Trace::Event("name-refused", "repeated");
        ShowAttention(Settings::attention_repeatedName);
        return;
    }
    left_ = true;
    playerData_this.playerID = name;
    // Entered into the ranking as stored now (another copy may have entered runs meanwhile),
    // so the place it takes may differ from the one shown; -1 when it no longer has one.
    const int rank = world().Single<SaveManager>()
                         ? world().Single<SaveManager>()->EnterRanking(playerData_this)
                         : SaveManager::InsertRanked(Kept(world()).saves.playerDataList, playerData_this, Kept(world()).settings.rankingListCountMax);
    if (rank >= 0) tf::Trace::Event("rank", std::to_string(rank));
    Run(world()).ui.nowPlayerRankIndex = rank + 1;
    if (pages) pages->ChangePageWithFade(UIPage::rankingList);
}

void ScoreShow::ShowAttention(const std::string& content) {
    Activate(obj_attention, true);
    if (text_attention) text_attention->text = content;
}

void ScoreShow::Btn_HideAttention() { Activate(obj_attention, false); }

// --- portraits ---

void ScoreShow::ShowThisScoreCharas() {
    tf::GameObject* charas = world().FindByPath("/Charas");
    if (!charas) return;
    charas->SetActive(true);
    for (int i = charas->childCount() - 1; i >= 0; --i) {
        tf::GameObject* child = charas->GetChild(i);
        child->SetActive(Player::IncludeThis(world(), child->name()));
    }
}
