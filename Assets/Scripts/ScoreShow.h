#pragma once
// The score page, shown after a won run. It has two faces:
//   personal  the run against the stored best: a new-record mark, a rank word (优, 良, 及格)
//             and both results; a new record becomes the stored best.
//   arcade    the run's place in the ranking; a placed run asks for a player name, which is
//             checked (CJK ideographs U+4E00..U+9FA5, ASCII letters and digits, not already in
//             the ranking), inserted, the list trimmed to rankingListCountMax and
//             saved, and the ranking page opens with the new row highlighted.
// Sits on the UI manager's object; the widgets are found below it ("scoreShow/...") when the
// page is built. The portraits of the run's team are the children of "/Charas", named by
// character id; they are shown only while the score page is open.
//
// Trace: `record` when a personal best is saved, `rank <index>` (0 = first) when a run is
// entered into the ranking, `name-refused illegal|repeated` when a typed name is refused.
#include <string>
#include <string_view>

#include "Codec/SaveRecords.h"
#include "Platform/Engine.h"

class ScoreShow : public tf::Component {
public:
    /// `thisRank` of a run that has no place in the ranking. It lies below every index, so no
    /// ranking limit (above 99 included) can mistake it for a place.
    static constexpr int kNotPlaced = -1;
    /// Most characters a player name may have (a ranking row shows twelve in full).
    static constexpr int kNameLengthMax = 12;

    // --- widgets, found in GetComponent (null when the scene lacks them) ---
    tf::GameObject* personalVersion = nullptr;  ///< "scoreShow/personalVersion"
    tf::Text* txt_score = nullptr;              ///< ".../textBox": best and current results
    tf::Text* img_newRecord = nullptr;          ///< ".../newScore": enabled on a new record
    tf::Text* txt_Rank = nullptr;               ///< first text below ".../rank": the rank word
    int rank_Ex = 0;                            ///< rescued count to exceed for "优" (scene data)
    int rank_Gd = 0;                            ///< rescued count to exceed for "良" (scene data)
    tf::GameObject* publicVersion = nullptr;    ///< "scoreShow/arcadeVersion"
    tf::Text* thisScore = nullptr;
    tf::Text* rankText = nullptr;               ///< caption of the rank number
    tf::Text* rankIndex = nullptr;              ///< the rank number
    tf::Text* InputFieldTitle = nullptr;        ///< caption of the name field
    tf::GameObject* InputFieldBox = nullptr;    ///< carries the name's InputField
    tf::GameObject* obj_attention = nullptr;    ///< "scoreShow/attention": the warning box
    tf::Text* text_attention = nullptr;         ///< "scoreShow/attention/Text"

    // --- the run being shown ---
    int thisRank = kNotPlaced;  ///< index this run enters the ranking at (0 = first), or kNotPlaced
    PlayerData playerData_this; ///< this run's ranking entry (arcade version)

    // --- hooks ---
    /// Keys and pads: confirm presses the page's confirm button (or closes the warning box);
    /// the portraits are hidden once the page is left.
    void Update() override;

    // --- operations ---
    /// Finds the page's widgets by path below this object.
    void GetComponent();
    /// The confirm button: leaves for the main page (personal version, or a run with no
    /// place), or checks the typed name and enters the run into the ranking. Acts once per
    /// building of the page.
    void Btn_CheckPlayerIDAndSave();
    void Btn_HideAttention();
    void ShowAttention(const std::string& content);
    /// True when `name` is one or more code points, each U+4E00..U+9FA5, A-Z, a-z or 0-9.
    /// Ill-formed UTF-8 is refused.
    static bool IsValidName(std::string_view name);
    /// Where playerData_this enters the ranking: before the first entry it beats, so a tie
    /// goes after the entries it ties. Between 0 and the ranking's length.
    int GetRankIndex() const;
    /// Shows the child of "/Charas" of every character in this run's team, hides the others.
    void ShowThisScoreCharas();
    /// True when thisRank is a place within the ranking limit (never for a limit of 0 or less).
    bool IsPlaced() const;

    // --- sequences ---
    /// The page's update sequence: the widgets, then the personal or the arcade build.
    tf::Sequence _UpdateUI();
    tf::Sequence UpdateUI_pn();
    tf::Sequence UpdateUI_pb();
    /// Fills the arcade face from thisRank and the run.
    void UpdateUI_Public();

private:
    /// The text of the name field; empty when there is none.
    std::string TypedName() const;
    /// True while the score page object is open.
    bool PageOpen() const;

    bool left_ = false;  ///< the confirm button has acted since the page was built
};
