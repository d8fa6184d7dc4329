/*
 * Packs the seven saved settings into a list and restores the tuning numbers.
 */
#include "Assets/Scripts/Settings.h"

TrackedList<int32_t> Settings::BuildSettingsList() {
    TrackedList<int32_t> list;
    // Position is meaning here: index 0 is speed_person, index 5 rankingListCountMax. Reordering
    // would change what existing lists say.
    for (int v : {speed_person, speed_enemy, time_PointWait_enemy, time_all, time_add_partner, rankingListCountMax,
                  cameraOrthoSize})
        list.Add(v);
    return list;
}

void Settings::ResetDefaults() {
    speed_person = 400;
    speed_enemy = 300;
    time_PointWait_enemy = 2;
    time_all = 99;
    time_add_partner = 20;
    rankingListCountMax = 15;
    cameraOrthoSize = 6;
    times_end = 7;
    time_CGWait = 3;
    Rate_disInLine = 10;
    trackUnit = 0.05f;
}
