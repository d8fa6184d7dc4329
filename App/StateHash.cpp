/*
 * Reduces the state of a running game to one 64-bit number, so that two runs can be compared as
 * they go. HashGameState feeds the clock, the active objects and the run's values through one Fnv,
 * whose result depends on the order of the calls, and StateHashTrace writes it to the trace at a
 * set interval. Adding, removing or moving a feed changes the result, so hashes compare only
 * between runs with the same feeds.
 */
#include "App/StateHash.h"

#include <bit>
#include <cstdio>
#include <string_view>

#include "Assets/Scripts/Enemy.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Partner.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/TimeManager.h"
#include "Platform/Engine.h"

namespace app {

namespace {
class Fnv {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        // FNV-1a: the byte goes in before the multiplication, which wraps modulo 2^64.
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
    }
    // Widened to 64 bits, so each number adds eight bytes whatever its type was.
    void Int(std::int64_t v) { Bytes(&v, sizeof v); }
    void Float(float v) { Int(std::bit_cast<std::uint32_t>(v + 0.0f)); }  // + 0: -0 counts as 0
    void Double(double v) { Int(static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(v + 0.0))); }
    void Vector(tf::Vector3 v) { Float(v.x), Float(v.y), Float(v.z); }
    void Vector(tf::Vector2 v) { Float(v.x), Float(v.y); }
    // Its length first, so that "ab","c" and "a","bc" differ.
    void Text(std::string_view s) { Int(static_cast<std::int64_t>(s.size())), Bytes(s.data(), s.size()); }
    template <class List>
    void Texts(const List& list) {
        Int(-1);  // a list's start, so that an empty one counts
        for (const auto& s : list) Text(s);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

void HashObjects(const tf::GameObject& o, Fnv& h) {
    // An inactive object takes its whole subtree out of the hash.
    if (!o.activeInHierarchy()) return;
    const auto* body = o.GetComponent<tf::Rigidbody2D>();
    const bool hasBody = body && body->enabled();
    if (hasBody || o.GetComponent<Player>() || o.GetComponent<Partner>() || o.GetComponent<Enemy>()) {
        h.Text(o.Path());
        h.Vector(o.position());
        if (hasBody) {
            h.Vector(body->velocity);
            h.Int(static_cast<int>(body->bodyType));
        }
        if (const auto* enemy = o.GetComponent<Enemy>()) h.Int(enemy->index);
    }
    // Children are visited even when their parent was not hashed itself.
    for (const auto& child : o.children()) HashObjects(*child, h);
}
}  // namespace

std::uint64_t HashGameState(const tf::World& world) {
    Fnv h;
    h.Double(world.time().time);
    h.Float(world.time().timeScale);
    for (const auto& scene : world.scenes())
        for (const auto& root : scene->roots()) HashObjects(*root, h);

    h.Int(static_cast<int>(Run(world).game.gameState));
    h.Int(Run(world).game.nowEndID);
    h.Int(Run(world).game.lose);

    h.Text(Run(world).player.now_charaID);
    h.Texts(Run(world).player.list_charaIDinTeam);
    h.Texts(Run(world).player.list_charaIDinTeam_ready);
    h.Texts(Run(world).player.itemList);
    // The count goes first, as in Text, so that points and the values after them cannot be
    // confused.
    h.Int(static_cast<std::int64_t>(Run(world).player.list_playerTrack.size()));
    for (const tf::Vector3& p : Run(world).player.list_playerTrack) h.Vector(p);
    h.Vector(Run(world).player.drt_player);
    h.Int(Run(world).player.isHurting);
    // -1 marks a world without a Player, apart from a health of 0.
    h.Int(world.Single<Player>() ? world.Single<Player>()->health_now : -1);

    h.Int(Run(world).time.time_rest);
    h.Int(Run(world).time.time_cost);
    h.Int(Run(world).time.is_timeOn);
    return h.value();
}

std::string HashText(std::uint64_t hash) {
    // Sixteen hex digits and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void StateHashTrace::Render(tf::World& world) {
    // The first test also keeps the remainder from dividing by zero.
    if (every_ > 0 && world.time().frameCount % every_ == 0 && tf::Trace::Enabled())
        tf::Trace::Event("hash", HashText(HashGameState(world)));
}

}  // namespace app
