#include "Assets/Scripts/Enemy.h"

#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/Settings.h"

namespace {
// A point counts as reached within 1 unit (squared length).
constexpr float kReachedSqr = 1.0f;

// The x and y of `v` divided by its 3D length, or zero for a (near) zero vector.
tf::Vector2 DirectionOf(tf::Vector3 v) {
    const float m = std::sqrt(v.SqrMagnitude());
    return m > 1e-5f ? tf::Vector2{v.x / m, v.y / m} : tf::Vector2{};
}
}  // namespace

// --- participant ---

void Enemy::GetComponent() { AC = tf::Component::GetComponent<AnimationController>(); }

void Enemy::Restart() {
    if (Pos_points.empty()) return;
    ExitGame();
    index = 1;
    gameObject().SetPosition(Pos_points[0]);
    if (!isWorking) StartSequence("MoveToPos", MoveToPos());
}

void Enemy::ExitGame() {
    if (Pos_points.empty()) return;
    StopSequence("MoveToPos");
    isWorking = false;
    // A stopped patrol stands: the body would otherwise keep the last leg's velocity.
    if (AC) AC->Stop();
}

void Enemy::BeforeChangeMap() { ExitGame(); }

void Enemy::AfterChangeMap() {
    if (Pos_points.empty()) return;
    StartSequence("MoveToPos", MoveToPos());
}

// --- hooks ---

void Enemy::HurtPlayer(const tf::Trigger& other) {
    if (Run(world()).game.gameState != GameState::play || Run(world()).game.isCheat || Run(world()).player.isHurting) return;
    if (!other.CompareTag("Player") && !other.CompareTag("Partner")) return;
    if (auto* player = world().Single<Player>()) player->PlayerHealth_Change(-1);
}

// --- sequences ---

tf::Sequence Enemy::MoveToPos() {
    isWorking = true;
    // The scene reader refuses a one-point route; a route changed by code could still leave
    // `index` past its end.
    if (Pos_points.empty()) co_return;
    if (index < 0 || index >= static_cast<int>(Pos_points.size())) index = 0;
    const tf::Vector3 target = Pos_points[static_cast<size_t>(index)];
    tf::Vector3 dis = target - gameObject().position();
    while (dis.SqrMagnitude() > kReachedSqr) {
        if (AC) AC->Move_rb(DirectionOf(dis), Kept(world()).settings.speed_enemy);
        dis = target - gameObject().position();
        co_await tf::NextFixedStep{};
    }
    if (AC) AC->Stop();
    co_await tf::WaitSeconds{static_cast<float>(Kept(world()).settings.time_PointWait_enemy)};
    index = index + 1 >= static_cast<int>(Pos_points.size()) ? 0 : index + 1;
    // The next leg replaces this one under the same name, so stopping "MoveToPos" always
    // reaches the live leg.
    StartSequence("MoveToPos", MoveToPos());
}
