#include "Assets/Scripts/Settings.h"

TrackedList<int32_t> Settings::BuildSettingsList() {
    TrackedList<int32_t> list;
    for (int v : {speed_person, speed_enemy, time_PointWait_enemy, time_all, time_add_partner, rankingListCountMax,
                  cameraOrthoSize})
        list.Add(v);
    return list;
}

void Settings::ResetDefaults() {
    const SettingsDefaults d;
    speed_person = d.speed_person;
    speed_enemy = d.speed_enemy;
    time_PointWait_enemy = d.time_PointWait_enemy;
    time_all = d.time_all;
    time_add_partner = d.time_add_partner;
    rankingListCountMax = d.rankingListCountMax;
    cameraOrthoSize = d.cameraOrthoSize;
    times_end = d.times_end;
    time_CGWait = d.time_CGWait;
    Rate_disInLine = d.Rate_disInLine;
    trackUnit = d.trackUnit;
}
