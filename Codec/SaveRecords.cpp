/*
 * Builds a ranking entry from a run's values, taking its worldTime from the clock at construction.
 */
#include "Codec/SaveRecords.h"

#include <utility>

#include "Codec/WorldTime.h"

PlayerData::PlayerData(int32_t charaNum, int32_t costTime, std::string playerID, bool hasBook)
    : playerID(std::move(playerID)),
      charaNum(charaNum),
      costTime(costTime),
      worldTime(CurrentWorldTime()),
      hasBook(hasBook) {}
