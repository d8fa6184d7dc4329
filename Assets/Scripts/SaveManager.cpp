#include "Assets/Scripts/SaveManager.h"

#include <algorithm>
#include <limits>

#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/VCamera.h"
#include "Codec/Decoder.h"
#include "Codec/Encoder.h"

namespace {
std::string FileName(const std::string& key) { return key + ".txt"; }

std::vector<uint8_t> EncodeValue(int32_t v) { return nrbf::EncodeInt32(v); }
template <class T>
std::vector<uint8_t> EncodeValue(const T& v) {
    return nrbf::Encode(v);
}

template <class T> nrbf::Result<T> DecodeValue(std::span<const uint8_t> bytes);
template <> nrbf::Result<int32_t> DecodeValue<int32_t>(std::span<const uint8_t> b) { return nrbf::DecodeInt32(b); }
template <> nrbf::Result<IntListData> DecodeValue<IntListData>(std::span<const uint8_t> b) { return nrbf::DecodeIntListData(b); }
template <> nrbf::Result<SaveData> DecodeValue<SaveData>(std::span<const uint8_t> b) { return nrbf::DecodeSaveData(b); }
template <> nrbf::Result<RankingListData> DecodeValue<RankingListData>(std::span<const uint8_t> b) {
    return nrbf::DecodeRankingListData(b);
}
}  // namespace

template <class T>
bool SaveManager::SaveData(const T& newData, const std::string& savedataName) {
    const tf::DataFolder& folder = world().dataFolder();
    const std::vector<uint8_t> bytes = EncodeValue(newData);
    // The old file is replaced only once the new one is whole on disk.
    if (!folder.WriteAtomically(FileName(savedataName), bytes, &lastWriteError_)) return false;
    tf::Log::Info("存档已保存到: " + folder.Join(FileName(savedataName)));
    return true;
}

template <class T>
nrbf::Result<T> SaveManager::LoadData(const std::string& savedataName) {
    const tf::DataFolder& folder = world().dataFolder();
    if (!folder.Exists(FileName(savedataName))) {
        tf::Log::Info(savedataName + "存档文件不存在");
        return T{};
    }
    // A folder, a FIFO, a link to a device or a file far larger than any save is a damaged
    // save: refused unread (never waited on, never allocated), so that it is set aside.
    std::string why;
    const auto bytes = folder.Read(FileName(savedataName), &why, tf::kSaveFile);
    if (!bytes) return nrbf::Error{"the save file " + why};
    nrbf::Result<T> value = DecodeValue<T>(*bytes);
    if (value) tf::Log::Info(savedataName + "存档加载成功");
    return value;
}

template <class T>
void SaveManager::LoadOrKeepDefault(const std::string& key, T& out) {
    const tf::DataFolder& folder = world().dataFolder();
    if (!folder.Exists(FileName(key))) return;  // a missing file silently keeps the default
    nrbf::Result<T> loaded = LoadData<T>(key);
    if (loaded) {
        out = std::move(loaded).value();
        return;
    }
    // A damaged save must not stop the game, nor be lost: keep it beside, use the default.
    std::string whyNotMoved;
    const std::string aside = folder.SetAside(FileName(key), &whyNotMoved);
    tf::Log::Error(key + "存档无法读取（" + folder.Join(FileName(key)) + "）: " + loaded.error() +
                   (aside.empty() ? "；文件无法移开: " + whyNotMoved : "；已移到 " + aside) + "，改用默认值");
}

void SaveManager::ReportWriteFailure(const std::string& key, const std::string& why) {
    tf::Log::Error(key + "存档写入失败: " + why);
}

// --- loading ---

::SaveData SaveManager::DefaultSaveData() { return ::SaveData({}, {"ro_m"}, 9999, false); }

void SaveManager::LoadAllSavedData() {
    LoadEnding();
    LoadPersonalData();
    LoadRanking();
    LoadSettings();
}

void SaveManager::LoadEnding() {
    IntListData endings;
    LoadOrKeepDefault("savedEndings", endings);
    saveEndings = std::move(endings.list);
    times_end = 0;
    LoadOrKeepDefault("savedTimesEnd", times_end);
}

void SaveManager::LoadPersonalData() {
    saveData = DefaultSaveData();
    LoadOrKeepDefault("savedata", saveData);
}

void SaveManager::LoadRanking() {
    RankingListData ranking;
    LoadOrKeepDefault("rankingListData", ranking);
    playerDataList = std::move(ranking.list);
}

void SaveManager::LoadSettings() {
    settingsData = IntListData(Settings::BuildSettingsList());
    const bool stored = world().dataFolder().Exists(FileName("settingsData"));
    LoadOrKeepDefault("settingsData", settingsData);
    const int count = settingsData.list.Count();
    if (stored && count < 7) {
        // Keep what was stored and take the defaults for the missing values.
        const TrackedList<int32_t> defaults = Settings::BuildSettingsList();
        for (int i = count; i < 7; ++i) settingsData.list.Add(defaults[i]);
        tf::Log::Error("settingsData存档只有 " + std::to_string(count) + " 个值，缺少的用默认值");
    } else if (stored && count > 7) {
        // Only seven values mean anything; the panel must not show or save the rest.
        TrackedList<int32_t> first;
        for (int i = 0; i < 7; ++i) first.Add(settingsData.list[i]);
        settingsData.list = std::move(first);
        tf::Log::Error("settingsData存档有 " + std::to_string(count) + " 个值，只用前 7 个");
    }
    SetSettings();
}

// --- saving ---

void SaveManager::SaveEnding(int EndID) {
    // A counter edited in its file below 0 counts from 0, and one at the top of the range
    // stays there instead of overflowing.
    times_end = std::max(times_end, 0);
    if (times_end < std::numeric_limits<int32_t>::max()) ++times_end;
    // The stored counter stops one short of the cheat threshold; memory keeps counting.
    if (times_end < Settings::times_end && !SaveData(times_end, "savedTimesEnd"))
        ReportWriteFailure("savedTimesEnd", lastWriteError_);
    if (saveEndings.Contains(EndID)) return;
    saveEndings.Add(EndID);
    if (!SaveData(IntListData(saveEndings), "savedEndings")) ReportWriteFailure("savedEndings", lastWriteError_);
}

void SaveManager::SavePersonalData(bool save) {
    if (!save) return;
    saveData.charas = Player::list_charaIDinTeam;
    saveData.time = TimeManager::time_cost;
    saveData.hasBook = Player::IncludeThisItem(ItemID::book);
    if (!SaveData(saveData, "savedata")) ReportWriteFailure("savedata", lastWriteError_);
}

void SaveManager::SaveRanking() {
    if (!SaveData(RankingListData(playerDataList), "rankingListData"))
        ReportWriteFailure("rankingListData", lastWriteError_);
}

void SaveManager::SaveSettings(IntListData data) {
    settingsData = std::move(data);
    if (!SaveData(settingsData, "settingsData")) ReportWriteFailure("settingsData", lastWriteError_);
}

void SaveManager::SetSettings() {
    const TrackedList<int32_t>& l = settingsData.list;
    if (l.Count() < 7) return;  // LoadSettings fills a short list; an edited one always has seven
    Settings::speed_person = l[0];
    Settings::speed_enemy = l[1];
    Settings::time_PointWait_enemy = l[2];
    Settings::time_all = l[3];
    Settings::time_add_partner = l[4];
    Settings::rankingListCountMax = l[5];
    if (VCamera::Instance) VCamera::Instance->SetCameraOrthoSize(static_cast<float>(l[6]));
    tf::Trace::Event("settings", std::to_string(l[0]) + " " + std::to_string(l[1]) + " " + std::to_string(l[2]) + " " +
                                     std::to_string(l[3]) + " " + std::to_string(l[4]) + " " + std::to_string(l[5]) + " " +
                                     std::to_string(l[6]));
}

void SaveManager::ResetClassState() {
    playerDataList = {};
    saveData = {};
    saveEndings = {};
    times_end = 0;
    settingsData = {};
}

template bool SaveManager::SaveData<int32_t>(const int32_t&, const std::string&);
template bool SaveManager::SaveData<IntListData>(const IntListData&, const std::string&);
template bool SaveManager::SaveData<SaveData>(const ::SaveData&, const std::string&);
template bool SaveManager::SaveData<RankingListData>(const RankingListData&, const std::string&);
template nrbf::Result<int32_t> SaveManager::LoadData<int32_t>(const std::string&);
template nrbf::Result<IntListData> SaveManager::LoadData<IntListData>(const std::string&);
template nrbf::Result<SaveData> SaveManager::LoadData<SaveData>(const std::string&);
template nrbf::Result<RankingListData> SaveManager::LoadData<RankingListData>(const std::string&);
