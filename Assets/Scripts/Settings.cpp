/*
 * Copies tuning values from the kept state into a new list.
 */
#include "Assets/Scripts/Settings.h"

#include "Assets/Scripts/KeptState.h"

TrackedList<int32_t> Settings::BuildSettingsList(const tf::World& world) {
    const KeptState::SettingsValues& v = Kept(world).settings;
    TrackedList<int32_t> list;
    // Position identifies each value: speed_person is 0, cameraOrthoSize is 6.
    for (int value : {v.speed_person, v.speed_enemy, v.time_PointWait_enemy, v.time_all, v.time_add_partner,
                      v.rankingListCountMax, v.cameraOrthoSize})
        list.Add(value);
    return list;
}
