#pragma once
// The dialogue presenter. A talk is a named list of lines read from "Datas/TalkDatas/<id>";
// the talk box queues the lines the current team allows and types them one after another,
// in the box (portrait, talker name, text) or, for the talker "black", on the full-screen
// narration panel. Every talk plays at most once per run; a rescued character whose talk ends
// (or is cut off by another) is handed to the player's team. The box also owns the random
// chatter of completed couples.
//
// Widgets, all optional (a talk plays the same without them):
//   "bg/avatar"         Image: the talker's portrait "Sprites/Profiles/<talker>" (or
//                       "avatar" beside "bg"); inside the box, the box is never narrower
//                       than the portrait and its margin on the left
//   "bg"                RectTransform: the background, widened while a box line starts
//   "bg/content"        Text: the typed line (lay it out with a fixed width: it is laid out
//                       once per line and revealed character by character)
//   "bg/talker"         Text: the talker's name
//   "bg/arrow"          any object: shown when a box line is complete
//   own object          CanvasGroup: alpha 1 shows the box, 0 hides it
//   sibling "black"     CanvasGroup and a full-screen Graphic: the narration panel; a
//                       BlackTalkPanel on it takes its presses (added when missing)
//   "black/content"     Text: the typed narration
//   "black/arrow_black" any object: shown when a narration line is complete
//
// While the box grows, the name and the typed text show only what already lies inside it: the
// name once it fits whole, the text up to the characters that fit, counting each as wide as a
// CJK ideograph (one em, the widest a line of ours has). Typing keeps its pace meanwhile, and
// what was held back shows as the box reaches it. Lay the name and the text out from the
// box's portrait side (anchored to its left edge), so the growth uncovers them in order.
//
// Every line that starts is traced as "line <talk id> <index>" (0 for the talk's first line
// played), so a skipped line shows in a trace.
//
// Skipping: a click on the box while a box line shows skips that line (Btn_SkipOneTalk); a
// click on the narration panel drops the rest of the talk (Btn_SkipBlackTalk). The confirm
// key (Space, Return, a pad's A) does the same for whichever of the two is shown, except
// while a screen fade runs, when the fade's cover would have caught the press.
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "Assets/Scripts/InitializationBaseClass.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TalkData.h"
#include "Platform/Engine.h"

class PartnerEnterTrigger;

class TalkBox : public InitializationBaseClass, public tf::PointerHandler {
public:
    // The run's fields of this class live in the world's RunState (Run(world()).talk, state() here).

    // --- widgets ---
    tf::CanvasGroup* CG = nullptr;
    tf::Image* profile = nullptr;
    tf::RectTransform* rect_bg = nullptr;
    int bg_width_max = 0, bg_height_max = 0;  ///< "bg"'s laid-out size, layout units, read once
    tf::Text* txt_content = nullptr;
    tf::Text* txt_talker = nullptr;
    tf::GameObject* arrow = nullptr;
    tf::GameObject* black = nullptr;
    tf::Text* txt_blackText = nullptr;
    tf::GameObject* arrow_black = nullptr;
    tf::CanvasGroup* CG_black = nullptr;

    // --- the talk ---
    std::deque<TalkData> queue_talkDatas;                  ///< lines still to be played
    PartnerEnterTrigger* partnerEnterTrigger = nullptr;    ///< pending rescue: joins when the talk ends
    std::string now_talker, now_content;                   ///< the line being played

    // --- scene data ---
    float time_TextWait = Settings::time_TextWait;          ///< game seconds after each typed step
    float time_SentenceWait = Settings::time_SentenceWait;  ///< game seconds a finished line stays
    tf::Color color_ro{1, 1, 1, 1};  ///< text colour of lines spoken by "ro" characters (and every other talker)
    tf::Color color_va{1, 1, 1, 1};  ///< text colour of lines spoken by "va" characters

    /// The narration panel is up: set by SetBlackTalk(true), cleared when its fade-out ends.
    /// Kept also without a "black" object, so the countdown still comes back on.
    bool blackTalkShown = false;

    // --- participant ---
    int Priority() const override { return 4; }
    /// Finds the widgets, reads "bg"'s size and hides the narration panel.
    void GetComponent() override;
    /// ExitGame, then the chatter timer ("PlayRandomTalk").
    void Restart() override;
    /// StopAllTalk; the narration text emptied and its arrow hidden.
    void ExitGame() override;
    /// Forgets the pending rescue without handing it over: its object leaves with the floor.
    void BeforeChangeMap() override { partnerEnterTrigger = nullptr; }
    void AfterChangeMap() override {}

    // --- hooks ---
    void Awake() override;
    void OnDestroy() override;
    /// The confirm key skips as a click on the box or the panel would.
    void Update() override;
    /// A click on the box skips the line it shows; nothing while the box is hidden.
    void OnPointerClick(const tf::PointerEvent&) override;
    /// A drag that starts on the box is a walk: it goes to the joystick beneath and skips nothing.
    bool PassesDragsOn() const override { return true; }

    // --- operations ---
    /// Plays talk `talkDataID` once per run: false, changing nothing, if it was started before.
    /// Otherwise marks it, cuts off the talk playing, hands over that talk's pending rescue,
    /// stores `partnerEnterTrigger` (nullptr for none), loads the lines and starts the loop;
    /// returns false when the resource is missing (the loop then ends at once).
    bool PlayAllTalk(const std::string& talkDataID, PartnerEnterTrigger* partnerEnterTrigger);
    /// Queues the lines of "Datas/TalkDatas/<talkDataID>" whose needWho is in the team. A missing
    /// resource logs "无法加载JSON文件捏" and gives false; one that is not a JSON array of
    /// line objects is logged and queues nothing (true).
    bool AddTalkData(const std::string& talkDataID);
    /// Offers a chatter talk: nothing if it waits already or was played in this run.
    static void AddToRandomTalkList(tf::World& world, const std::string& talkDataID);
    /// true: the panel up, blocking touches, the countdown off (time scale 1), its music;
    /// false: the panel fades out ("HideBlackTalk") if it is up, else nothing.
    void SetBlackTalk(bool value);
    /// The narration panel covers the floor and takes every touch (shown, not yet fading out):
    /// nothing beneath it should be steered then, by touch, key or pad.
    bool NarrationCovers() const;
    /// Ends every talk and the chatter, empties the queue, the talk-once memory and the chatter
    /// list, forgets the pending rescue without handing it over and hides the box. Leaves the
    /// panel, a box growth and a panel fade-out running.
    void StopAllTalk();
    /// Ends the current line; the next queued line starts (or the talk ends).
    void Btn_SkipOneTalk();
    /// Drops the rest of the talk; its end (panel fade-out, rescue hand-over) follows at once.
    void Btn_SkipBlackTalk();
    /// The talker's display name ("瓦棠" for ids beginning "va", "洛岚" for every other), and
    /// the name and line texts take that talker's colour.
    std::string CharaIDTransCharaName(const std::string& charaID);
    /// Hands the pending rescue over (EnterTeam) and forgets it.
    void PartnerComeHereEnterTeam();

    /// True while the box is shown (alpha 1).
    bool BoxShown() const { return boxShown_; }

    // --- sequences ---
    tf::Sequence PlayerAllTalks();   ///< the talk loop
    tf::Sequence PlayOneTalk();      ///< types now_content, then shows the arrow for a while
    tf::Sequence Play_bg();          ///< widens "bg" from Settings::boxWidth_start each fixed step
    tf::Sequence HideBlackTalk();    ///< the panel's fade-out; the countdown back on at its end
    tf::Sequence PlayRandomTalk();   ///< waits a whole number of seconds from Settings::ranTime, then tries one chatter talk

private:
    /// This class's share of the world's state: the run's talks.
    RunState::TalkRun& state() const { return Run(world()).talk; }
    void SetBoxShown(bool on);
    bool PanelUp() const;
    /// Holds back what of the name and the typed text the box does not yet reach.
    void KeepInsideBox();
    /// The box's width for a growth step of width `w`: never narrower than its portrait.
    float BoxWidthFor(int w) const;
    /// Shows the first `units` 16-bit units of `content` (whole characters) on `text`; returns
    /// that prefix.
    std::string ShowTyped(tf::Text* text, const std::string& content, size_t units);
    void OnBeforeUnloadScene() { partnerEnterTrigger = nullptr; }

    bool boxShown_ = false;
    int typedCharacters_ = -1;  ///< characters of the line typed so far (-1: all)
    std::string talkID_;   ///< the talk last started, for the trace
    int lineIndex_ = 0;    ///< how many of its lines have started
};
