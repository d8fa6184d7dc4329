// The game's two floors as drawn in Tiled, checked as a level designer would before playing:
// the outer walls are whole, every floor tile can be walked to from where the player arrives,
// and everyone and everything the scene places stands where the player can get to. The walls
// themselves are the map's solid tiles on its "Walls" layer; the scene's /Map sits at (2, 2).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Platform/Tiles/TiledMap.h"

namespace game_test {
namespace {

using json = nlohmann::json;

struct FloorCase {
    const char* floor;
    float arriveX, arriveY;  ///< where the player first stands on it: the start, or off the lift
};

class FloorMapsTest : public ::testing::TestWithParam<FloorCase> {
protected:
    void SetUp() override {
        const std::string resources = TWOFLOORS_REAL_RESOURCES_DIR;
        map = tf::ReadTiledMap(resources + "/Maps/" + GetParam().floor + ".tmj");
        std::ifstream in(std::string(TWOFLOORS_REAL_SCENES_DIR) + "/" + GetParam().floor + ".json");
        scene = json::parse(in);
        for (const json& o : scene["objects"])
            if (o["name"] == "Map") origin = {o["position"][0].get<float>(), o["position"][1].get<float>()};
        const tf::TiledLayer* floor = map.Layer("Floor");
        const tf::TiledLayer* walls = map.Layer("Walls");
        ASSERT_NE(floor, nullptr);
        ASSERT_NE(walls, nullptr);
        for (size_t i = 0; i < walls->cells.size(); ++i) {
            solid.push_back(map.IsSolid(walls->cells[i]));
            paved.push_back(floor->cells[i] != 0);
        }
    }
    /// The cell index under a world point, or -1 off the map (rows count from the top).
    int CellAt(float x, float y) const {
        const int column = static_cast<int>(std::floor(x - origin[0]));
        const int fromBottom = static_cast<int>(std::floor(y - origin[1]));
        if (column < 0 || column >= map.width || fromBottom < 0 || fromBottom >= map.height) return -1;
        return (map.height - 1 - fromBottom) * map.width + column;
    }
    /// Every cell a body can walk to from `start` through cells that are not solid.
    std::vector<bool> Reachable(int start) const {
        std::vector<bool> seen(solid.size(), false);
        std::deque<int> open{start};
        seen[start] = true;
        while (!open.empty()) {
            const int c = open.front();
            open.pop_front();
            const int x = c % map.width, y = c / map.width;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : next) {
                if (nx < 0 || ny < 0 || nx >= map.width || ny >= map.height) continue;
                const int n = ny * map.width + nx;
                if (!seen[n] && !solid[n]) seen[n] = true, open.push_back(n);
            }
        }
        return seen;
    }
    /// Calls `visit` with each scene object's path and world position (parents' positions added).
    void EachObject(const std::function<void(const std::string&, float, float)>& visit) const {
        std::function<void(const json&, const std::string&, float, float)> walk = [&](const json& o, const std::string& parent,
                                                                                      float px, float py) {
            const std::string path = parent + "/" + o["name"].get<std::string>();
            float x = px, y = py;
            if (o.contains("position")) x += o["position"][0].get<float>(), y += o["position"][1].get<float>();
            visit(path, x, y);
            if (o.contains("children"))
                for (const json& c : o["children"]) walk(c, path, x, y);
        };
        for (const json& o : scene["objects"]) walk(o, "", 0, 0);
    }

    tf::TiledMap map;
    json scene;
    std::array<float, 2> origin{0, 0};
    std::vector<bool> solid, paved;
};

TEST_P(FloorMapsTest, TheOuterWallsAreWhole) {
    for (int x = 0; x < map.width; ++x) {
        for (int y : {0, map.height - 1}) {
            EXPECT_TRUE(solid[y * map.width + x]) << "a gap in the outer wall at column " << x << ", row " << y;
        }
    }
    for (int y = 0; y < map.height; ++y) {
        for (int x : {0, map.width - 1}) {
            EXPECT_TRUE(solid[y * map.width + x]) << "a gap in the outer wall at column " << x << ", row " << y;
        }
    }
}

TEST_P(FloorMapsTest, EveryFloorTileCanBeWalkedToAndNothingOpenLiesUnpaved) {
    const int start = CellAt(GetParam().arriveX, GetParam().arriveY);
    ASSERT_GE(start, 0);
    ASSERT_FALSE(solid[start]);
    const std::vector<bool> reach = Reachable(start);
    for (size_t c = 0; c < solid.size(); ++c) {
        const int column = static_cast<int>(c) % map.width, row = static_cast<int>(c) / map.width;
        if (paved[c] && !solid[c]) {
            EXPECT_TRUE(reach[c]) << "floor at column " << column << ", row " << row << " cannot be walked to";
        }
        if (reach[c]) {
            EXPECT_TRUE(paved[c]) << "an open cell without floor at column " << column << ", row " << row;
        }
    }
}

TEST_P(FloorMapsTest, EveryoneAndEverythingPlacedStandsWhereThePlayerCanGo) {
    const std::vector<bool> reach = Reachable(CellAt(GetParam().arriveX, GetParam().arriveY));
    int placed = 0;
    EachObject([&](const std::string& path, float x, float y) {
        const auto depth = std::count(path.begin(), path.end(), '/');
        const bool waiting = (path.rfind("/MapCheck/Charas/", 0) == 0 || path.rfind("/MapCheck/Items/", 0) == 0) && depth == 3;
        const bool guard = path.rfind("/Enemies/", 0) == 0 && depth == 2;
        if (!waiting && !guard && path != "/Goal" && path != "/Elevator") return;
        ++placed;
        // The lift's object sits in the wall; its trigger is the strip of floor in front of it.
        const float standY = path == "/Elevator" ? y - 0.5f : y + 0.1f;
        const int c = CellAt(x, standY);
        ASSERT_GE(c, 0) << path << " is off the map";
        EXPECT_TRUE(reach[c]) << path << " at (" << x << ", " << y << ") cannot be reached";
    });
    EXPECT_GT(placed, 3);
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorMapsTest,
                         ::testing::Values(FloorCase{"Floor1", 27, 32}, FloorCase{"Floor2", 69, 26}),
                         [](const auto& info) { return std::string(info.param.floor); });

}  // namespace
}  // namespace game_test
