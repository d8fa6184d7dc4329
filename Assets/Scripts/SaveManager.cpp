#include "Assets/Scripts/SaveManager.h"

#include <algorithm>
#include <limits>

#include "Assets/Scripts/BGM.h"
#include "Assets/Scripts/Extensions.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/Preferences.h"
#include "Assets/Scripts/RunState.h"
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

std::string SaveManager::CheckSaveFile(const std::string& fileName, std::span<const uint8_t> bytes) {
    const auto why = [](const auto& decoded) { return decoded ? std::string() : decoded.error(); };
    if (fileName == FileName("savedata")) return why(DecodeValue<::SaveData>(bytes));
    if (fileName == FileName("savedEndings") || fileName == FileName("settingsData")) return why(DecodeValue<IntListData>(bytes));
    if (fileName == FileName("savedTimesEnd")) return why(DecodeValue<int32_t>(bytes));
    if (fileName == FileName("rankingListData")) return why(DecodeValue<RankingListData>(bytes));
    return "not one of the game's save files";
}

template <class T>
bool SaveManager::SaveData(const T& newData, const std::string& savedataName) {
    const tf::DataFolder& folder = world().dataFolder();
    const std::vector<uint8_t> bytes = EncodeValue(newData);
    // The old file is replaced only once the new one is whole on disk.
    if (!folder.WriteAtomically(FileName(savedataName), bytes, &lastWriteError_)) return false;
    tf::Log::Info("存档已保存到: " + folder.Join(FileName(savedataName)));
    return true;
}

namespace {
// The value stored in an existing file, without a log line.
template <class T>
nrbf::Result<T> ReadStored(const tf::DataFolder& folder, const std::string& key) {
    // A folder, a FIFO, a link to a device or a file far larger than any save is a damaged
    // save: refused unread (never waited on, never allocated), so that it is set aside.
    std::string why;
    const auto bytes = folder.Read(FileName(key), &why, tf::kSaveFile);
    if (!bytes) return nrbf::Error{"the save file " + why};
    return DecodeValue<T>(*bytes);
}

// A damaged save must not stop the game, nor be lost: it is kept beside, and the default used.
void SetAsideDamaged(const tf::DataFolder& folder, const std::string& key, const std::string& why) {
    std::string whyNotMoved;
    const std::string aside = folder.SetAside(FileName(key), &whyNotMoved);
    tf::Log::Error(key + "存档无法读取（" + folder.Join(FileName(key)) + "）: " + why +
                   (aside.empty() ? "；文件无法移开: " + whyNotMoved : "；已移到 " + aside) + "，改用默认值");
}

template <class T>
bool SameElements(const TrackedList<T>& a, const TrackedList<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

int Rescued(const ::SaveData& d) { return std::max(0, d.charas.Count() - 1); }
}  // namespace

template <class T>
nrbf::Result<T> SaveManager::LoadData(const std::string& savedataName) {
    const tf::DataFolder& folder = world().dataFolder();
    if (!folder.Exists(FileName(savedataName))) {
        tf::Log::Info(savedataName + "存档文件不存在");
        return T{};
    }
    nrbf::Result<T> value = ReadStored<T>(folder, savedataName);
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
    SetAsideDamaged(folder, key, loaded.error());
}

template <class T>
T SaveManager::StoredNow(const std::string& key, T none) {
    const tf::DataFolder& folder = world().dataFolder();
    if (!folder.Exists(FileName(key))) return none;
    nrbf::Result<T> stored = ReadStored<T>(folder, key);
    if (stored) return std::move(stored).value();
    SetAsideDamaged(folder, key, stored.error());
    return none;
}

tf::FolderLock SaveManager::LockFolder() {
    std::string why;
    tf::FolderLock lock = world().dataFolder().Lock(kLockFile, &why);
    // Not worth a line when the folder cannot be written at all: the write says so.
    if (!lock.held() && world().dataFolder().WriteProblem().empty()) tf::Log::Error("存档文件夹未能加锁，直接保存: " + why);
    return lock;
}

void SaveManager::ReportWriteFailure(const std::string& key, const std::string& why) {
    tf::Log::Error(key + "存档写入失败（" + world().dataFolder().Join(FileName(key)) + "）: " + why);
}

// --- loading ---

::SaveData SaveManager::DefaultSaveData() { return ::SaveData({}, {"ro_m"}, 9999, false); }

void SaveManager::LoadAllSavedData() {
    LoadEnding();
    LoadPersonalData();
    LoadRanking();
    LoadSettings();
    // The player's sound and text choices live in a file of their own beside the saves.
    Kept(world()).preferences = Preferences::Load(world().dataFolder());
    if (auto* bgm = world().Single<BGM>()) bgm->ApplyPreferences();
    // Said once, and the game still plays: nothing of this session will be kept.
    const tf::DataFolder& folder = world().dataFolder();
    if (const std::string why = folder.WriteProblem(); !why.empty())
        tf::Log::Error("存档文件夹无法写入（" + folder.path() + "）: " + why + "；游戏照常进行，但不会保存任何进度");
}

void SaveManager::LoadEnding() {
    IntListData endings;
    LoadOrKeepDefault("savedEndings", endings);
    state().saveEndings = std::move(endings.list);
    state().times_end = 0;
    LoadOrKeepDefault("savedTimesEnd", state().times_end);
    state().timesEndStored_ = std::max(state().times_end, 0);
}

void SaveManager::LoadPersonalData() {
    state().saveData = DefaultSaveData();
    LoadOrKeepDefault("savedata", state().saveData);
}

void SaveManager::LoadRanking() {
    RankingListData ranking;
    LoadOrKeepDefault("rankingListData", ranking);
    state().playerDataList = std::move(ranking.list);
}

void SaveManager::LoadSettings() {
    state().settingsData = IntListData(Settings::BuildSettingsList(world()));
    const bool stored = world().dataFolder().Exists(FileName("settingsData"));
    LoadOrKeepDefault("settingsData", state().settingsData);
    const int count = state().settingsData.list.Count();
    if (stored && count < 7) {
        // Keep what was stored and take the defaults for the missing values.
        const TrackedList<int32_t> defaults = Settings::BuildSettingsList(world());
        for (int i = count; i < 7; ++i) state().settingsData.list.Add(defaults[i]);
        tf::Log::Error("settingsData存档只有 " + std::to_string(count) + " 个值，缺少的用默认值");
    } else if (stored && count > 7) {
        // Only seven values mean anything; the panel must not show or save the rest.
        TrackedList<int32_t> first;
        for (int i = 0; i < 7; ++i) first.Add(state().settingsData.list[i]);
        state().settingsData.list = std::move(first);
        tf::Log::Error("settingsData存档有 " + std::to_string(count) + " 个值，只用前 7 个");
    }
    SetSettings();
}

// --- saving ---

bool SaveManager::BeatsBest(const ::SaveData& run, const ::SaveData& best) {
    const int score = Rescued(run) + (run.hasBook ? 1 : 0);
    const int bestScore = Rescued(best) + (best.hasBook ? 1 : 0);
    return score > bestScore || (score == bestScore && run.time < best.time);
}

int SaveManager::InsertRanked(TrackedList<PlayerData>& ranking, const PlayerData& entry, int limit) {
    // The first entry this one beats: a tie goes after the run it ties.
    int lo = 0, hi = ranking.Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Extensions::CompareScore(entry, ranking[mid])) hi = mid;
        else lo = mid + 1;
    }
    if (lo >= limit) return -1;
    ranking.Insert(lo, entry);
    // One entry past the limit goes; a list already longer (a lowered limit) keeps its length.
    if (ranking.Count() > limit) ranking.RemoveAt(limit);
    return lo;
}

void SaveManager::SaveEnding(int EndID) {
    const tf::FolderLock lock = LockFolder();
    // Runs another copy counted since this one last read or wrote the file are added in.
    const int32_t stored = std::max(StoredNow<int32_t>("savedTimesEnd", 0), 0);
    const auto add = [](int32_t a, int64_t b) {
        return static_cast<int32_t>(std::clamp<int64_t>(a + b, 0, std::numeric_limits<int32_t>::max()));
    };
    // A counter edited in its file below 0 counts from 0, and one at the top of the range
    // stays there instead of overflowing.
    state().times_end = std::max(state().times_end, 0);
    if (stored > state().timesEndStored_) state().times_end = add(state().times_end, int64_t{stored} - state().timesEndStored_);
    state().timesEndStored_ = stored;
    state().times_end = add(state().times_end, 1);
    // The stored counter stops one short of the cheat threshold; memory keeps counting.
    if (state().times_end < Kept(world()).settings.times_end) {
        if (SaveData(state().times_end, "savedTimesEnd")) state().timesEndStored_ = state().times_end;
        else ReportWriteFailure("savedTimesEnd", lastWriteError_);
    }
    // The ids: those stored (in their order), then any only this copy knows, then this one.
    const IntListData storedEndings = StoredNow<IntListData>("savedEndings", IntListData{});
    TrackedList<int32_t> merged = storedEndings.list;
    for (const int32_t id : state().saveEndings)
        if (!merged.Contains(id)) merged.Add(id);
    if (!merged.Contains(EndID)) merged.Add(EndID);
    const bool changed = !SameElements(merged, storedEndings.list);
    state().saveEndings = std::move(merged);
    if (changed && !SaveData(IntListData(state().saveEndings), "savedEndings")) ReportWriteFailure("savedEndings", lastWriteError_);
}

bool SaveManager::SavePersonalData(bool save) {
    if (!save) return false;
    const tf::FolderLock lock = LockFolder();
    const ::SaveData stored = StoredNow<::SaveData>("savedata", DefaultSaveData());
    ::SaveData run = stored;  // the stored record's other fields are carried on
    run.charas = Run(world()).player.list_charaIDinTeam;
    run.time = Run(world()).time.time_cost;
    run.hasBook = Player::IncludeThisItem(world(), ItemID::book);
    if (!BeatsBest(run, stored)) {
        state().saveData = stored;  // another copy has kept a run as good since this page was built
        return false;
    }
    state().saveData = std::move(run);
    if (SaveData(state().saveData, "savedata")) return true;
    ReportWriteFailure("savedata", lastWriteError_);
    return false;
}

int SaveManager::EnterRanking(const PlayerData& entry) {
    const tf::FolderLock lock = LockFolder();
    const int limit = Kept(world()).settings.rankingListCountMax;
    TrackedList<PlayerData> merged = StoredNow<RankingListData>("rankingListData", RankingListData{}).list;
    // Nothing stored: the ranking is what this copy holds. Else entries only this copy holds
    // (a write that failed) go in by the same rule; one that another copy's better runs
    // pushed out stays out.
    if (merged.Count() == 0) merged = state().playerDataList;
    else
        for (const PlayerData& held : state().playerDataList)
            if (!merged.Contains(held)) InsertRanked(merged, held, limit);
    state().playerDataList = std::move(merged);
    const int index = InsertRanked(state().playerDataList, entry, limit);
    if (index >= 0 && !SaveData(RankingListData(state().playerDataList), "rankingListData"))
        ReportWriteFailure("rankingListData", lastWriteError_);
    return index;
}

void SaveManager::SaveRanking() {
    const tf::FolderLock lock = LockFolder();
    if (!SaveData(RankingListData(state().playerDataList), "rankingListData"))
        ReportWriteFailure("rankingListData", lastWriteError_);
}

void SaveManager::SaveSettings(IntListData data) {
    state().settingsData = std::move(data);
    // The list as the panel shows it wins: settings are chosen, not earned, so nothing merges.
    const tf::FolderLock lock = LockFolder();
    if (!SaveData(state().settingsData, "settingsData")) ReportWriteFailure("settingsData", lastWriteError_);
}

void SaveManager::SetSettings() {
    const TrackedList<int32_t>& l = state().settingsData.list;
    if (l.Count() < 7) return;  // LoadSettings fills a short list; an edited one always has seven
    Kept(world()).settings.speed_person = l[0];
    Kept(world()).settings.speed_enemy = l[1];
    Kept(world()).settings.time_PointWait_enemy = l[2];
    Kept(world()).settings.time_all = l[3];
    Kept(world()).settings.time_add_partner = l[4];
    Kept(world()).settings.rankingListCountMax = l[5];
    if (auto* camera = world().Single<VCamera>()) camera->SetCameraOrthoSize(static_cast<float>(l[6]));
    tf::Trace::Event("settings", std::to_string(l[0]) + " " + std::to_string(l[1]) + " " + std::to_string(l[2]) + " " +
                                     std::to_string(l[3]) + " " + std::to_string(l[4]) + " " + std::to_string(l[5]) + " " +
                                     std::to_string(l[6]));
}

template bool SaveManager::SaveData<int32_t>(const int32_t&, const std::string&);
template bool SaveManager::SaveData<IntListData>(const IntListData&, const std::string&);
template bool SaveManager::SaveData<SaveData>(const ::SaveData&, const std::string&);
template bool SaveManager::SaveData<RankingListData>(const RankingListData&, const std::string&);
template nrbf::Result<int32_t> SaveManager::LoadData<int32_t>(const std::string&);
template nrbf::Result<IntListData> SaveManager::LoadData<IntListData>(const std::string&);
template nrbf::Result<SaveData> SaveManager::LoadData<SaveData>(const std::string&);
template nrbf::Result<RankingListData> SaveManager::LoadData<RankingListData>(const std::string&);
