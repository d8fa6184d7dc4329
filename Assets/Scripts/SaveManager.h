#pragma once
// Everything the game remembers between launches: endings reached, the count of finished runs,
// the personal best, the ranking and the settings list, one save file each in the private data
// folder. Read once at start; each change is written at once. Another copy of the game may use
// the same folder: a save takes the folder's lock, reads the file again and merges what the
// other copy wrote (endings as a set, the counter as a sum, the best and the ranking by the
// game's rules) before it writes, so that neither copy loses what the other saved.
#include <cstdint>
#include <span>
#include <string>

#include "Assets/Scripts/KeptState.h"
#include "Codec/Result.h"
#include "Codec/SaveRecords.h"
#include "Codec/TrackedList.h"
#include "Platform/Engine.h"

class SaveManager : public tf::Component {
public:
    // What the saves hold lives in the world's KeptState (Kept(world()).saves, state() here).

    // --- loading (once, at start) ---
    /// Endings, personal best, ranking, settings, in that order. A damaged file is set aside
    /// (renamed, never deleted), logged, and its default used, so the game always starts. So
    /// is anything of a save's name that is not a readable save file under the size limit: a
    /// folder, a FIFO, a link to a device or to nowhere (the link moved, its target untouched).
    void LoadAllSavedData();
    void LoadEnding();
    void LoadPersonalData();
    void LoadRanking();
    /// Loads (or builds) the settings list, then applies it.
    void LoadSettings();

    // --- saving ---
    /// Counts a finished run and records the ending id the first time it is reached; the
    /// counter adds this run to what the file holds now, the ids join those stored.
    void SaveEnding(int EndID);
    /// When `save`, stores the current team, time used and book as the personal best, unless
    /// the best stored now (another copy's) is as good. True when this run is the kept best:
    /// the score page claims a record only then (not when the write failed).
    bool SavePersonalData(bool save);
    /// Enters `entry` into the ranking as stored now: after the entries it does not beat,
    /// the entry one past the limit dropped; written at once. The index it took (0 = first),
    /// or -1 when it no longer earns a place (other copies' runs filled the ranking meanwhile).
    int EnterRanking(const PlayerData& entry);
    /// Writes the ranking as it is in memory.
    void SaveRanking();
    void SaveSettings(IntListData data);

    /// The game's rule for a new personal best: more rescued (plus one for the book), or as
    /// many in fewer seconds. A best of time 9999 is "none yet".
    /// Why the bytes cannot be the save file `fileName` ("savedata.txt", ...): not one of the
    /// five, or not the value its key holds; empty when they are a whole save of it. The check
    /// a platform runs before it lets a file the player brings replace a save.
    static std::string CheckSaveFile(const std::string& fileName, std::span<const uint8_t> bytes);
    static bool BeatsBest(const ::SaveData& run, const ::SaveData& best);
    /// Inserts `entry` into `ranking` (best first) after every entry it does not beat, then
    /// drops the one entry pushed past `limit`. The index it took, or -1 (nothing changed)
    /// when that index is not within `limit`.
    static int InsertRanked(TrackedList<PlayerData>& ranking, const PlayerData& entry, int limit);
    /// Copies the settings list into the tuning values; item 6 sets the camera lens size.
    void SetSettings();

    /// Writes one value under `savedataName` ("<name>.txt"), replacing the file as a whole.
    /// False when it could not be written (no log line then; the caller decides).
    template <class T> bool SaveData(const T& newData, const std::string& savedataName);
    /// The value stored under `savedataName`; T's empty value when there is no file; an error
    /// when the file cannot be read or decoded or holds another kind.
    template <class T> nrbf::Result<T> LoadData(const std::string& savedataName);

    // --- queries ---
    static bool IncludeThis(const tf::World& world, const std::string& charaID) {
        return Kept(world).saves.saveData.charas.Contains(charaID);
    }
    static int GetCountCharas(const tf::World& world) { return Kept(world).saves.saveData.charas.Count(); }

    /// The record used when there is no "savedata" file: ro_m alone, time 9999, no book.
    static ::SaveData DefaultSaveData();
    /// The lock file in the data folder: never written, never one of the save files.
    static constexpr const char* kLockFile = "saves.lock";

private:
    /// This class's share of the world's state: what the saves hold.
    KeptState::Saves& state() const { return Kept(world()).saves; }
    /// Reads `key` into `out` when its file exists; on failure sets the file aside and logs.
    template <class T> void LoadOrKeepDefault(const std::string& key, T& out);
    /// The value under `key` as it is stored now, read again for a merge: `none` when there is
    /// no file; a damaged file is set aside (never written over unread) and `none` used.
    template <class T> T StoredNow(const std::string& key, T none);
    /// The folder's lock for one read-merge-write; a lock that cannot be had is logged and the
    /// save goes on without it (each file is still replaced whole).
    tf::FolderLock LockFolder();
    void ReportWriteFailure(const std::string& key, const std::string& why);
    std::string lastWriteError_;
};
