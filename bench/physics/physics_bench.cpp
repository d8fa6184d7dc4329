// One fixed step of physics on a floor: 30 dynamic walkers (10 of them with trigger areas,
// like enemies) crossing a 40 x 24 room among 60 static trigger areas, walls all round. The
// walkers keep entering and leaving areas, so every step has leave, enter and stay events.
// Target: at most 50 us a step, and no allocation once the floor has settled
// (the "allocs/step" counter, counted over every malloc of the program).
// Also: a floor's walls taken away before its first step (a floor unloaded while it loads),
// which must stay in proportion to the number of walls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "MallocCounter.h"
#include "Platform/Engine.h"
#include "Platform/Physics/PhysicsSystem2D.h"

namespace {
using namespace tf;

struct EventCounter : Component {
    long events = 0;
    void OnTriggerEnter(const Trigger&) override { ++events; }
    void OnTriggerStay(const Trigger&) override { ++events; }
    void OnTriggerExit(const Trigger&) override { ++events; }
};

struct Floor {
    PhysicsSystem2D physics;
    World world{WorldConfig{}};
    std::vector<Rigidbody2D*> walkers;
    std::vector<Vector2> heading;

    Floor() {
        physics.Install(world);
        Scene& scene = world.CreateScene("Floor");
        auto make = [&](const std::string& name, Vector2 at, auto setup) -> GameObject& {
            GameObject& o = scene.CreateRoot(name);
            o.SetActive(false);
            o.SetPosition({at.x, at.y, 0});
            setup(o);
            o.SetActive(true);
            return o;
        };
        const Vector2 walls[4][2] = {{{0, 12.5f}, {42, 1}}, {{0, -12.5f}, {42, 1}}, {{-20.5f, 0}, {1, 26}}, {{20.5f, 0}, {1, 26}}};
        for (const auto& w : walls)
            make("Wall", w[0], [&](GameObject& o) { o.AddComponent<BoxCollider2D>().size = w[1]; });
        for (int i = 0; i < 60; ++i) {
            const Vector2 at{-18 + 4.0f * static_cast<float>(i % 10), -10 + 4.0f * static_cast<float>(i / 10)};
            make("Area" + std::to_string(i), at, [](GameObject& o) {
                auto& b = o.AddComponent<BoxCollider2D>();
                b.size = {2, 2};
                b.isTrigger = true;
                o.AddComponent<EventCounter>();
            });
        }
        for (int i = 0; i < 30; ++i) {
            const Vector2 at{-17 + 1.1f * static_cast<float>(i), (i % 2 ? 1.0f : -1.0f) * static_cast<float>(i % 9)};
            GameObject& o = make("Walker" + std::to_string(i), at, [&](GameObject& g) {
                g.SetTag(i < 10 ? "Enemy" : "Player");
                g.AddComponent<Rigidbody2D>();
                g.AddComponent<CircleCollider2D>().radius = 0.3f;
                if (i < 10) {
                    auto& t = g.AddComponent<CircleCollider2D>();
                    t.radius = 0.6f;
                    t.isTrigger = true;
                }
                g.AddComponent<EventCounter>();
            });
            walkers.push_back(o.GetComponent<Rigidbody2D>());
            const float a = 0.7f * static_cast<float>(i);
            heading.push_back({8 * std::cos(a), 8 * std::sin(a)});
        }
    }

    // What the walkers' behaviours do each fixed step: walk, turning back at the room's edge.
    void Step() {
        for (size_t i = 0; i < walkers.size(); ++i) {
            const Vector2 at = walkers[i]->gameObject().position().xy();
            if (std::abs(at.x) > 18.5f) heading[i].x = at.x > 0 ? -std::abs(heading[i].x) : std::abs(heading[i].x);
            if (std::abs(at.y) > 10.5f) heading[i].y = at.y > 0 ? -std::abs(heading[i].y) : std::abs(heading[i].y);
            walkers[i]->velocity = heading[i];
        }
        physics.PhysicsStep(world, 0.02f);
    }
};

void BM_FloorStep(benchmark::State& state) {
    Floor floor;
    for (int i = 0; i < 20000; ++i) floor.Step();  // every pair slot, list and Box2D pool in use once
    long long steps = 0, allocations = 0;
    for (auto _ : state) {
        const long long before = MallocCount();  // around the step alone: the harness allocates too
        floor.Step();
        allocations += MallocCount() - before;
        ++steps;
    }
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["bodies"] = floor.physics.bodyCount();
}
BENCHMARK(BM_FloorStep)->Unit(benchmark::kMicrosecond);

// A floor of `range(0)` wall polygons on one object, as a map's walls are: combs of 1022
// corners, 341 parts each, made and then deactivated before any step (a floor unloaded while
// it loads); the time of the deactivation alone. Box2D looks each fixture it destroys up
// among those added since its last step, so this would grow with the square of the parts
// if they were not paired up first.
void BM_WallsGoneBeforeFirstStep(benchmark::State& state) {
    const int walls = static_cast<int>(state.range(0));
    std::vector<Vector2> comb;
    for (int i = 0; i < 255; ++i) {
        const float x = static_cast<float>(i);
        comb.insert(comb.end(), {{x, 0}, {x + 0.5f, 0}, {x + 0.5f, 12.5f}, {x + 1, 12.5f}});
    }
    comb.insert(comb.end(), {{255, 25}, {0, 25}});
    long parts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto physics = std::make_unique<PhysicsSystem2D>();
        auto world = std::make_unique<World>(WorldConfig{});
        physics->Install(*world);
        Scene& scene = world->CreateScene("Floor");
        GameObject& root = scene.CreateRoot("Walls");
        root.SetActive(false);
        std::vector<PolygonCollider2D*> shapes;
        for (int i = 0; i < walls; ++i) {
            auto& wall = root.AddComponent<PolygonCollider2D>();
            wall.points = comb;
            for (Vector2& p : wall.points) p.y += 30.0f * static_cast<float>(i);
            shapes.push_back(&wall);
        }
        root.SetActive(true);
        parts = 0;
        for (const PolygonCollider2D* wall : shapes) parts += physics->fixtureCount(*wall);
        state.ResumeTiming();
        root.SetActive(false);
        state.PauseTiming();
        world.reset();
        physics.reset();
        state.ResumeTiming();
    }
    state.counters["parts"] = static_cast<double>(parts);
    state.SetComplexityN(walls);
}
BENCHMARK(BM_WallsGoneBeforeFirstStep)->Arg(12)->Arg(48)->Arg(190)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
