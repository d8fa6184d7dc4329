#pragma once
// The contents of one floor: its rescuable characters (children of "Charas", each named by
// its character id) and its pick-ups (children of "Items", each named by its item id). A new
// run puts every one back; a floor loaded again during a run hides the characters already in
// the team and the items already held. A lifecycle participant of its floor (Priority 1).
#include <string>

#include "Assets/Scripts/Enums.h"
#include "Assets/Scripts/InitializationBaseClass.h"

class MapCheck : public InitializationBaseClass {
public:
    // --- wiring, found in GetComponent ---
    tf::GameObject* charasInThisScene = nullptr;  ///< child "Charas"
    tf::GameObject* itemsInThisScene = nullptr;   ///< child "Items"

    // --- participant ---
    int Priority() const override { return 1; }
    /// Takes the children "Charas" and "Items" (either may be missing: nothing to show then).
    void GetComponent() override;
    /// A new run on this floor: every character waits again where the scene put it, every
    /// item lies where it was.
    void Restart() override;
    void ExitGame() override {}
    void BeforeChangeMap() override {}
    /// The floor loaded again during a run agrees with the team and the items held.
    void AfterChangeMap() override;

    // --- operations ---
    /// Each character is shown exactly when it is not in the team.
    void LoadCharaList();
    /// Each pick-up is shown exactly when its item is not held.
    void LoadItems();

    // --- scene checks ---
    /// What is wrong with the character id set on `chara`, or empty: a character under a floor's
    /// "MapCheck/Charas" must be named by a character id, the one its CharaData gives, since the
    /// floor hides and shows its characters by their names.
    static std::string CharaProblem(const tf::GameObject& chara, CharaID id);
    /// The same for a pick-up under "MapCheck/Items": its name must be its item id.
    static std::string ItemProblem(const tf::GameObject& item, ItemID id);
};
