// Tiled maps: the reader on a hand-made 6x5 map (an embedded and an external tileset, a
// floor layer, a wall layer of solid tiles, an object layer), the refusals of what it cannot
// use, the walls merged into few boxes that keep the gap open and leave no seam to slip
// through, and the Tilemap scene fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Physics/PhysicsFixture.h"
#include "Platform/Physics/BoxCollider2D.h"
#include "Platform/Physics/PolygonCollider2D.h"
#include "Platform/SceneFile.h"
#include "Platform/Tiles/TiledMap.h"
#include "Platform/Tiles/Tilemap.h"
#include "support/TempFolder.h"

namespace tf::test {
namespace {

const std::string kMaps = std::string(TWOFLOORS_TEST_RESOURCES_DIR) + "/Maps";
const std::string kSmall = kMaps + "/Small.tmj";

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// --- reading ---

TEST(TiledMapTest, ReadsTheGridTilesetsAndLayers) {
    const TiledMap m = ReadTiledMap(kSmall);
    EXPECT_EQ(m.width, 6);
    EXPECT_EQ(m.height, 5);
    EXPECT_EQ(m.tileWidth, 32);
    ASSERT_EQ(m.tilesets.size(), 2u);
    EXPECT_EQ(m.tilesets[0].firstGid, 1u);
    EXPECT_EQ(m.tilesets[0].image, kMaps + "/floor_wood.png");
    EXPECT_EQ(m.tilesets[1].firstGid, 2u);
    EXPECT_EQ(m.tilesets[1].image, kMaps + "/wall_top.png");  // beside the external tileset file

    ASSERT_EQ(m.layers.size(), 3u);
    const TiledLayer* ground = m.Layer("Ground");
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->kind, TiledLayer::Kind::Tiles);
    ASSERT_EQ(ground->cells.size(), 30u);
    EXPECT_EQ(ground->cells[5], kTiledFlipH | 1u);  // the flip flag kept, the id still the floor
    EXPECT_EQ(m.TilesetOf(ground->cells[5] & kTiledGidMask), &m.tilesets[0]);
    EXPECT_EQ(ground->cells[29], 0u);
    EXPECT_EQ(m.TilesetOf(0), nullptr);

    // Solid comes from the external tileset's tile property, whatever the flags.
    EXPECT_FALSE(m.IsSolid(1));
    EXPECT_TRUE(m.IsSolid(2));
    EXPECT_TRUE(m.IsSolid(kTiledFlipV | 2u));
    EXPECT_FALSE(m.IsSolid(0));

    const TiledLayer* blocks = m.Layer("Blocks");
    ASSERT_TRUE(blocks);
    EXPECT_EQ(blocks->kind, TiledLayer::Kind::Objects);
    ASSERT_EQ(blocks->rects.size(), 1u);  // the polygon's zero-size box is no rectangle
    EXPECT_FLOAT_EQ(blocks->rects[0].x, 96);
    EXPECT_FLOAT_EQ(blocks->rects[0].width, 64);
    ASSERT_EQ(blocks->polygons.size(), 1u);
    EXPECT_EQ(blocks->polygons[0], (std::vector<float>{160, 128, 192, 128, 192, 160}));
    EXPECT_EQ(m.Layer("Nothing"), nullptr);
}

// --- refusals ---

struct BadMap {
    const char* what;
    std::string from, to;  ///< replaced in the fixture's text ("" from: the whole text)
    const char* says;
};

TEST(TiledMapTest, RefusesWhatItCannotDrawNamingTheFileAndTheFault) {
    const std::string good = ReadText(kSmall);
    const std::vector<BadMap> cases = {
        {"not JSON", "", "<?xml version=\"1.0\"?><map/>", "is not a Tiled map"},
        {"not a map", "\"type\": \"map\"", "\"type\": \"tileset\"", "is not a Tiled map"},
        {"infinite", "\"infinite\": false", "\"infinite\": true", "infinite map"},
        {"isometric", "\"orientation\": \"orthogonal\"", "\"orientation\": \"isometric\"", "isometric orientation"},
        {"base64", "\"name\": \"Ground\",", "\"name\": \"Ground\", \"encoding\": \"base64\",", "encoded as base64"},
        {"compressed", "\"name\": \"Ground\",", "\"name\": \"Ground\", \"compression\": \"zlib\",", "compressed"},
        {"missing image", "\"floor_wood.png\"", "\"floor_gone.png\"", "floor_gone.png"},
        // An image that is no image, or tiles past its edges, drew an invisible floor.
        {"image not an image", "\"floor_wood.png\"", "\"walls.tsj\"", "Maps/walls.tsj is not a PNG image"},
        {"tiles past the image", "\"tileheight\": 32,\n      \"columns\": 1,", "\"tileheight\": 16777216,\n      \"columns\": 1,",
         "has 1 columns and 1 rows of 32x16777216 tiles, 32x16777216 pixels, past its image's 32x32"},
        {"more tiles than the image holds", "\"tilecount\": 1,", "\"tilecount\": 2,", "past its image's 32x32"},
        {"tile id with flags in no tileset", "2147483649,", "536870911,",
         "layer \"Ground\": tile id 536870911 (268435455 without its flip flags) is in no tileset"},
        {"map past int pixels", "  \"tileheight\": 32,\n  \"nextlayerid\"", "  \"tileheight\": 4000000,\n  \"nextlayerid\"",
         "is more than 16777216 pixels wide or high (6x5 cells of 32x4000000 pixels)"},
        {"missing tileset", "\"walls.tsj\"", "\"gone.tsj\"", "gone.tsj"},
        {"tile past its tileset", "1, 1, 1, 1, 1, 0]", "1, 1, 1, 1, 1, 3]", "tile id 3 is in no tileset"},
        {"short layer", "1, 1, 1, 1, 1, 0]", "1, 1, 1, 1, 1]", "must be a list of 30 tile ids"},
        {"rotated tile", "2147483649", "536870913", "rotated tile"},
        {"key written twice", "\"width\": 6,", "\"width\": 6, \"width\": 7,", "is not a Tiled map"},
        // Members of the wrong type are the reader's refusals too, never another kind of error.
        {"type not a string", "\"type\": \"map\"", "\"type\": 5", "is not a Tiled map"},
        {"infinite not a bool", "\"infinite\": false", "\"infinite\": 0", "\"infinite\" must be true or false"},
        {"visible not a bool", "\"type\": \"tilelayer\", \"visible\": true", "\"type\": \"tilelayer\", \"visible\": \"yes\"",
         "layer \"Ground\": \"visible\" must be true or false"},
        {"encoding not a string", "\"name\": \"Ground\",", "\"name\": \"Ground\", \"encoding\": 1,", "\"encoding\" must be a string"},
        {"ellipse not a bool", "\"name\": \"desk\",", "\"name\": \"desk\", \"ellipse\": \"no\",", "\"ellipse\" must be true or false"},
        {"property name not a string", "\"name\": \"floors\",",
         "\"name\": \"floors\", \"tiles\": [{\"id\": 0, \"properties\": [{\"name\": 5, \"value\": true}]}],",
         "\"name\" must be a string"},
        // A place past a float's range would be an infinite wall; far past any map's size, a polygon corner.
        {"place beyond a float", "\"x\": 96, \"y\": 96", "\"x\": 1e300, \"y\": 96", "\"x\" must be a number from"},
        {"polygon point far off", "{\"x\": 32, \"y\": 0}", "{\"x\": 1e30, \"y\": 0}", "\"x\" must be a number from"},
        {"tilesets overlapping", "{\"firstgid\": 2, \"source\": \"walls.tsj\"}", "{\"firstgid\": 1, \"source\": \"walls.tsj\"}",
         "tileset 1: its tile ids overlap"},
        {"tileset past int pixels", "\"margin\": 0,", "\"margin\": 16777200,", "more than 16777216 pixels"},
    };
    for (const BadMap& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.from.empty() ? c.to : good;
        if (!c.from.empty()) {
            const size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos);
            text.replace(at, c.from.size(), c.to);
        }
        try {
            ParseTiledMap(text, kSmall);
            ADD_FAILURE() << "read";
        } catch (const TiledMapError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(kSmall, 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

TEST(TiledMapTest, AMissingFileIsAnErrorNamingIt) {
    try {
        ReadTiledMap(kMaps + "/Gone.tmj");
        ADD_FAILURE() << "read";
    } catch (const TiledMapError& e) {
        EXPECT_NE(std::string(e.what()).find("Gone.tmj"), std::string::npos) << e.what();
    }
}

// --- merging ---

TEST(MergeSolidCellsTest, CoversEverySolidCellOnceWithFewRectangles) {
    // The fixture's L-shaped wall with a one-cell gap in its top row.
    const std::vector<bool> l = {1, 1, 1, 0, 1, 1,  //
                                 1, 0, 0, 0, 0, 0,  //
                                 1, 0, 0, 0, 0, 0,  //
                                 1, 0, 0, 0, 0, 0,  //
                                 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(MergeSolidCells(l, 6, 5), (std::vector<CellRect>{{0, 0, 3, 1}, {4, 0, 2, 1}, {0, 1, 1, 4}}));
    // A full block is one rectangle; a checkerboard cannot merge at all.
    EXPECT_EQ(MergeSolidCells(std::vector<bool>(12, true), 4, 3), (std::vector<CellRect>{{0, 0, 4, 3}}));
    EXPECT_EQ(MergeSolidCells({1, 0, 0, 1}, 2, 2).size(), 2u);
    EXPECT_TRUE(MergeSolidCells(std::vector<bool>(6, false), 3, 2).empty());
    // Whatever the shape, each solid cell is covered exactly once and no empty one is.
    const std::vector<bool> ring = {1, 1, 1, 1,  //
                                    1, 0, 1, 1,  //
                                    1, 1, 1, 0};
    std::vector<int> covered(ring.size(), 0);
    for (const CellRect& r : MergeSolidCells(ring, 4, 3))
        for (int y = r.row; y < r.row + r.rows; ++y)
            for (int x = r.column; x < r.column + r.columns; ++x) ++covered[static_cast<size_t>(y * 4 + x)];
    for (size_t i = 0; i < ring.size(); ++i) EXPECT_EQ(covered[i], ring[i] ? 1 : 0) << "cell " << i;
}

// --- walls in the world ---

struct TilemapWallsTest : PhysicsFixture {
    Tilemap* MakeMap(const std::string& layer, Vector2 at = {0, 0}) {
        Tilemap* map = nullptr;
        Make("Map", at, [&](GameObject& o) {
            map = &o.AddComponent<Tilemap>();
            map->SetData(std::make_shared<const TiledMap>(ReadTiledMap(kSmall)));
            map->collisionLayer = layer;
        });
        return map;
    }
};

TEST_F(TilemapWallsTest, SolidTilesBecomeMergedBoxesWithTheMapsBottomLeftAtTheObject) {
    Tilemap* map = MakeMap("Walls", {10, 20});
    EXPECT_EQ(map->colliderCount(), 3);
    std::vector<Bounds2D> boxes;
    for (const BoxCollider2D* b : map->gameObject().GetComponentsInChildren<BoxCollider2D>()) boxes.push_back(b->WorldBounds());
    // Row 0 is the top: y from 4 to 5 cells above the object; the left column runs below it.
    const std::vector<Bounds2D> expected = {{{10, 24}, {13, 25}}, {{14, 24}, {16, 25}}, {{10, 20}, {11, 24}}};
    EXPECT_EQ(boxes, expected);
    for (const BoxCollider2D* b : map->gameObject().GetComponentsInChildren<BoxCollider2D>()) EXPECT_EQ(physics.fixtureCount(*b), 1);
}

TEST_F(TilemapWallsTest, ObjectLayerRectanglesAndPolygonsBecomeColliders) {
    Tilemap* map = MakeMap("Blocks");
    EXPECT_EQ(map->colliderCount(), 2);
    const auto* box = map->gameObject().GetComponent<BoxCollider2D>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->WorldBounds(), (Bounds2D{{3, 1}, {5, 2}}));
    const auto* polygon = map->gameObject().GetComponent<PolygonCollider2D>();
    ASSERT_TRUE(polygon);
    EXPECT_EQ(polygon->WorldBounds(), (Bounds2D{{5, 0}, {6, 1}}));
    EXPECT_EQ(polygon->points, (std::vector<Vector2>{{5, 1}, {6, 1}, {6, 0}}));
}

TEST_F(TilemapWallsTest, TheGapStaysOpenAndNoSeamLetsAFastBodyThrough) {
    MakeMap("Walls");
    struct Run {
        float x, speed;
        bool passes;
    };
    // x = 3.5 is the gap's middle; x = 1 and 2 are where two wall tiles meet in the top row;
    // 1.3 runs along the left wall's inside edge too.
    for (const Run r : {Run{3.5f, 5, true}, Run{3.5f, 30, true}, Run{1.0f, 30, false}, Run{2.0f, 30, false},
                        Run{2.0f, 60, false}, Run{1.3f, 60, false}}) {
        SCOPED_TRACE(testing::Message() << "x " << r.x << " speed " << r.speed);
        GameObject& w = Walker("Walker", {r.x, 2});
        for (int i = 0; i < 50; ++i) {
            Push(w, {r.x == 1.3f ? -r.speed / 4 : 0, r.speed});  // held at full speed, as a player holds the stick
            Steps(1);
        }
        if (r.passes) EXPECT_GT(At(w).y, 5.25f);
        else EXPECT_LE(At(w).y, 4 - 0.25f + 0.02f);
        EXPECT_GE(At(w).x, r.passes ? 3.25f - 0.02f : 1.25f - 0.02f);
        world.Destroy(w);
        Steps(1);
    }
}

// A map of side x side cells of 32 pixels whose layer "Walls" is a checkerboard of solid tiles:
// no two of them merge, so each is a box of its own.
std::shared_ptr<const TiledMap> Checkerboard(int side) {
    auto m = std::make_shared<TiledMap>();
    m->file = kMaps + "/Checkerboard.tmj";
    m->width = m->height = side;
    m->tileWidth = m->tileHeight = 32;
    TiledTileset solid;
    solid.tileWidth = solid.tileHeight = 32;
    solid.columns = solid.tileCount = 1;
    solid.solid = {true};
    m->tilesets.push_back(solid);
    TiledLayer walls;
    walls.name = "Walls";
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) walls.cells.push_back((r + c) % 2 == 0 ? 1u : 0u);
    m->layers.push_back(std::move(walls));
    return m;
}

// An object layer "Walls" of `rects` small rectangles and `polygons` round polygons of `corners` points.
std::shared_ptr<const TiledMap> ObjectWalls(size_t rects, size_t polygons, int corners) {
    auto m = std::make_shared<TiledMap>();
    m->file = kMaps + "/Objects.tmj";
    m->width = m->height = 100;
    m->tileWidth = m->tileHeight = 32;
    TiledLayer walls;
    walls.name = "Walls";
    walls.kind = TiledLayer::Kind::Objects;
    for (size_t i = 0; i < rects; ++i) walls.rects.push_back({static_cast<float>(i % 1000) * 2, static_cast<float>(i / 1000) * 2, 1, 1});
    for (size_t i = 0; i < polygons; ++i) {
        std::vector<float> p;
        for (int k = 0; k < corners; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(corners);
            p.insert(p.end(), {1000 + 500 * std::cos(a), 1000 + 500 * std::sin(a)});
        }
        walls.polygons.push_back(std::move(p));
    }
    m->layers.push_back(std::move(walls));
    return m;
}

TEST(TilemapWallCapTest, MoreWallShapesThanAMapMayHaveAreRefusedNamingTheFile) {
    static_assert(Tilemap::kMaxWallShapes == 65536 && kMaxOutlinePoints == 1024);
    const struct {
        const char* what;
        std::shared_ptr<const TiledMap> map;
        const char* says;  ///< empty: the walls can be built
    } rows[] = {
        {"a checkerboard of 65522 boxes", Checkerboard(362), ""},
        {"a checkerboard of 65885 boxes", Checkerboard(363),
         "Checkerboard.tmj: layer \"Walls\": needs more than 65536 wall shapes, and a map may have at most 65536"},
        // Each polygon of 1024 points makes at least (1024 - 2) / 6 = 171 parts: refused before any is cut.
        {"rectangles and polygons", ObjectWalls(65000, 4, 1024), "Objects.tmj: layer \"Walls\": needs at least 65684 wall shapes"},
        {"a polygon of 1025 points", ObjectWalls(0, 1, 1025),
         "Objects.tmj: layer \"Walls\": a polygon cannot be a wall: a polygon may have at most 1024 points, found 1025"},
        {"polygons of 1024 points", ObjectWalls(0, 40, 1024), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Tilemap map;
        map.collisionLayer = "Walls";
        map.SetData(row.map);
        const std::string problem = map.WallProblem();
        if (*row.says) EXPECT_NE(problem.find(row.says), std::string::npos) << problem;
        else EXPECT_EQ(problem, "");
        EXPECT_EQ(problem.rfind(kMaps, 0), *row.says ? 0u : std::string::npos) << "names the file first";
    }
}

TEST(TilemapWallWarningsTest, WhatTheWallsLeaveOutIsNamed) {
    std::string text = ReadText(kSmall);
    const std::string desk = R"({"id": 1, "name": "desk",)";
    text.insert(text.find(desk), R"({"id": 7, "name": "shelf", "x": 0, "y": 0, "width": 0, "height": 32},
        {"id": 8, "x": 0, "y": 0, "width": 32, "height": -32},
        {"id": 9, "name": "lamp", "gid": 1, "x": 0, "y": 0, "width": 32, "height": 32},
        )");
    const std::string layers = R"("layers": [)";
    text.insert(text.find(layers) + layers.size(), R"({"id": 9, "name": "Blocks", "type": "objectgroup", "objects": []},)");
    Tilemap map;
    map.collisionLayer = "Blocks";
    map.SetData(std::make_shared<const TiledMap>(ParseTiledMap(text, kSmall)));
    EXPECT_EQ(map.WallProblem(), "");
    const std::string layer = kSmall + ": layer \"Blocks\": ";
    // The walls come from the first layer of the name: here the empty one.
    EXPECT_EQ(map.WallWarnings(), (std::vector<std::string>{kSmall + ": 2 layers are named \"Blocks\"; the walls come from the first, the others are left out"}));
    text.replace(text.find(R"("name": "Blocks", "type": "objectgroup", "objects": [])"), 16, R"("name": "Other")");
    map.SetData(std::make_shared<const TiledMap>(ParseTiledMap(text, kSmall)));
    EXPECT_EQ(map.WallWarnings(), (std::vector<std::string>{layer + "object 7 (\"shelf\"): a rectangle of no size, left out of the walls",
                                                             layer + "object 8: a rectangle of no size, left out of the walls",
                                                             layer + "object 9 (\"lamp\"): a tile object, left out of the walls"}));
    EXPECT_EQ(map.WallProblem(), "");
    map.collisionLayer = "Walls";
    EXPECT_TRUE(map.WallWarnings().empty());
}

TEST_F(TilemapWallsTest, AWallLayerAtTheCapComesAndGoesInLittleTime) {
    // Box2D finds a fixture to destroy by walking its body's list: these 65522 boxes taken off
    // one by one once took seconds, each a walk past the others. Generous bounds, far past the
    // few tens of milliseconds each takes in an optimised build.
    const auto start = std::chrono::steady_clock::now();
    Tilemap* map = nullptr;
    GameObject& o = Make("Map", {0, 0}, [&](GameObject& object) {
        map = &object.AddComponent<Tilemap>();
        map->SetData(Checkerboard(362));
        map->collisionLayer = "Walls";
    });
    const auto built = std::chrono::steady_clock::now();
    EXPECT_EQ(map->colliderCount(), 65522);
    GameObject& w = Walker("Walker", {100.5f, 150.5f});  // on an empty cell, boxed in by four walls
    Push(w, {0, 10});
    Steps(5);
    EXPECT_NEAR(At(w).y, 150.5f, 0.3f);
    const auto unloading = std::chrono::steady_clock::now();
    world.Destroy(o);
    Steps(1);  // destroyed at the frame's end, the fixtures before the next step
    const auto gone = std::chrono::steady_clock::now();
    EXPECT_EQ(physics.bodyCount(), 1);  // the walker's
    for (int i = 0; i < 10; ++i) {
        Push(w, {0, 10});
        Steps(1);
    }
    EXPECT_GT(At(w).y, 152.0f) << "the walls are gone";
    EXPECT_LT(std::chrono::duration<double>(built - start).count(), 3.0);
    EXPECT_LT(std::chrono::duration<double>(gone - unloading).count(), 3.0);
}

TEST_F(TilemapWallsTest, ShapesLeavingABodyOfManyStopBlockingAndTheRestStillBlock) {
    // The first-made box of a wall leaves while the others stay: only its gap opens.
    std::vector<BoxCollider2D*> boxes;
    Make("Row", {0, 0}, [&](GameObject& o) {
        for (int i = 0; i < 3; ++i) {
            auto& b = o.AddComponent<BoxCollider2D>();
            b.size = {1, 1};
            b.offset = {static_cast<float>(i) * 2, 2};
            boxes.push_back(&b);
        }
        auto& area = o.AddComponent<BoxCollider2D>();
        area.size = {1, 1};
        area.offset = {6, 0};
        area.isTrigger = true;
        boxes.push_back(&area);
        o.AddComponent<TriggerRecorder>();
    });
    boxes[0]->SetEnabled(false);
    GameObject& through = Walker("Through", {0, 0});
    GameObject& stopped = Walker("Stopped", {2, 0});
    GameObject& inArea = Walker("InArea", {6, 0});
    Steps(1);
    EXPECT_EQ(Count("InArea Enter Row Untagged"), 1);
    boxes[3]->SetEnabled(false);  // the trigger leaves at once; its fixture never speaks again
    EXPECT_EQ(Count("InArea Exit Row Untagged"), 1);
    for (int i = 0; i < 30; ++i) {
        Push(through, {0, 10});
        Push(stopped, {0, 10});
        Steps(1);
    }
    EXPECT_GT(At(through).y, 3.0f);
    EXPECT_LT(At(stopped).y, 1.3f);
    EXPECT_EQ(Count("InArea Enter Row Untagged"), 1);
    EXPECT_EQ(At(inArea), (Vector2{6, 0}));
    EXPECT_EQ(physics.fixtureCount(*boxes[0]), 0);
    EXPECT_EQ(physics.fixtureCount(*boxes[1]), 1);
}

// --- the scene fields ---

class TilemapFieldTest : public ::testing::Test {
protected:
    TilemapFieldTest() {
        temp.Write("Maps/Broken.tmj", R"({"type": "map", "orientation": "hexagonal"})");
        std::string crossed = ReadText(kSmall);  // a polygon whose edges cross
        const std::string from = R"([{"x": 0, "y": 0}, {"x": 32, "y": 0}, {"x": 32, "y": 32}])";
        const std::string bowtie = R"([{"x": 0, "y": 0}, {"x": 32, "y": 32}, {"x": 32, "y": 0}, {"x": 0, "y": 32}])";
        crossed.replace(crossed.find(from), from.size(), bowtie);
        temp.Write("Maps/Crossed.tmj", crossed);
        for (const char* f : {"Small.tmj", "walls.tsj", "floor_wood.png", "wall_top.png"})
            std::filesystem::copy_file(kMaps + "/" + f, temp.path() / "Maps" / f);
        WorldConfig config;
        config.resourcesDir = temp.path().string();
        world = std::make_unique<World>(config);
        RegisterPlatformComponents(world->registry());
    }
    std::string Build(const std::string& fields) {
        const std::string text = R"({"name": "Floor", "components": [{"type": "Tilemap", "fields": )" + fields + "}]}";
        try {
            BuildObject(*world, ParsePrefabText(text, "floor.json"), "floor.json");
            return {};
        } catch (const SceneError& e) {
            return e.what();
        }
    }
    TempFolder temp;
    std::unique_ptr<World> world;
};

TEST_F(TilemapFieldTest, ABadMapIsASceneErrorNamingTheFieldAndTheFile) {
    EXPECT_EQ(Build(R"({"map": "Maps/Small.tmj", "collisionLayer": "Walls", "physicsLayer": "Default"})"), "");
    const std::string missing = Build(R"({"map": "Maps/Floor9.tmj"})");
    EXPECT_NE(missing.find("Tilemap.map"), std::string::npos) << missing;
    EXPECT_NE(missing.find("no map \"Maps/Floor9.tmj\""), std::string::npos) << missing;
    const std::string broken = Build(R"({"map": "Maps/Broken.tmj"})");
    EXPECT_NE(broken.find("Broken.tmj: has hexagonal orientation"), std::string::npos) << broken;
    const std::string layer = Build(R"({"map": "Maps/Small.tmj", "collisionLayer": "Wals"})");
    EXPECT_NE(layer.find("has no layer \"Wals\""), std::string::npos) << layer;
    const std::string crossed = Build(R"({"map": "Maps/Crossed.tmj", "collisionLayer": "Blocks"})");
    EXPECT_NE(crossed.find("Crossed.tmj: layer \"Blocks\": a polygon cannot be a wall"), std::string::npos) << crossed;
    EXPECT_EQ(Build(R"({"map": "Maps/Crossed.tmj", "collisionLayer": "Walls"})"), "");  // the bad polygon is not a wall there
    const std::string ppu = Build(R"({"map": "Maps/Small.tmj", "pixelsPerUnit": 0})");
    EXPECT_NE(ppu.find("greater than 0"), std::string::npos) << ppu;
}

}  // namespace
}  // namespace tf::test
