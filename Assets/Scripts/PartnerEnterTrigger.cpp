#include "Assets/Scripts/PartnerEnterTrigger.h"

#include "Assets/Scripts/AnimationController.h"
#include "Assets/Scripts/CharaData.h"
#include "Assets/Scripts/EventHandle.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TalkBox.h"

namespace {
// The walk ends when the character is within 1 unit of the player and never starts beyond
// 20 units (squared lengths); it gives up once it has walked 201 steps (a count from 0 to 200).
constexpr float kArrivedSqr = 1.0f;
constexpr float kTooFarSqr = 400.0f;
constexpr int kMaxWalkSteps = 200;

// The x and y of `v` divided by its 3D length, or zero for a (near) zero vector.
tf::Vector2 DirectionOf(tf::Vector3 v) {
    const float m = std::sqrt(v.SqrMagnitude());
    return m > 1e-5f ? tf::Vector2{v.x / m, v.y / m} : tf::Vector2{};
}

}  // namespace

// --- hooks ---

void PartnerEnterTrigger::Awake() {
    pos_start = gameObject().position();
    AC = GetComponent<AnimationController>();
    rb = GetComponent<tf::Rigidbody2D>();
}

void PartnerEnterTrigger::OnTriggerEnter(const tf::Trigger& other) {
    if (!other.CompareTag("Player") || isMoving) return;
    if (!talkDataID.empty() && !playThisTalk && Player::IncludeThese(world(), list_talkCharaID)) {
        playThisTalk = world().Single<TalkBox>() && world().Single<TalkBox>()->PlayAllTalk(talkDataID, this);
    } else {
        if (playThisTalk || playThisTalk_other || talkDataID_other.empty()) return;
        playThisTalk_other = world().Single<TalkBox>() && world().Single<TalkBox>()->PlayAllTalk(talkDataID_other, this);
    }
    // Also when the talk box refused the talk: meeting the character is what makes it ready.
    CheckEnterReadyTeam();
}

// --- operations ---

void PartnerEnterTrigger::CheckEnterReadyTeam() {
    const CharaData* data = GetComponent<CharaData>();
    if (!data || !world().Single<Player>()) return;
    const std::string id(ToText(data->charaID));
    // ro_b joins only after va_b: before that, meeting ro_b grants nothing.
    if (!Player::IncludeThis(world(), id) && (id != "ro_b" || Player::IncludeThis(world(), "va_b")))
        world().Single<Player>()->PartnerEnterTeam_Ready(id);
}

void PartnerEnterTrigger::EnterTeam() {
    // Handed over twice (its other talk cut off by its own main talk), it walks twice at once;
    // the first walk to end deactivates the object, which ends the other, so it joins once.
    StartSequence("MoveToPlayer", MoveToPlayer());
}

void PartnerEnterTrigger::Restart() {
    StopSequence("MoveToPlayer");
    playThisTalk = false;
    playThisTalk_other = false;
    isMoving = false;
    gameObject().SetPosition(pos_start);
    if (AC) {
        // A character that was walking when its object went inactive would otherwise keep its
        // last velocity and walking pose while it waits.
        AC->Stop();
        AC->SetStartPose();
    }
    if (rb) rb->SetBodyType(tf::RigidbodyType2D::Kinematic);
}

// --- sequences ---

tf::Sequence PartnerEnterTrigger::MoveToPlayer() {
    const CharaData* data = GetComponent<CharaData>();
    if (!data) co_return;
    const CharaID chara = data->charaID;
    const std::string id(ToText(chara));
    // Met before va_b joined: ro_b stays where it is and can be met again.
    if (id == "ro_b" && !Player::IncludeThis(world(), "va_b")) co_return;

    if (rb) rb->SetBodyType(tf::RigidbodyType2D::Dynamic);
    // With nobody to walk to the character joins from where it stands.
    const auto toPlayer = [this] {
        return world().Single<Player>() ? world().Single<Player>()->gameObject().position() - gameObject().position() : tf::Vector3{};
    };
    tf::Vector3 dis = toPlayer();
    int costTime = 0;
    isMoving = true;
    const int speed = Kept(world()).settings.speed_person / 2 * 3;
    for (;;) {
        // A character that is not drawn joins from where it stands.
        const tf::SpriteRenderer* sprite = gameObject().GetComponentInChildren<tf::SpriteRenderer>();
        if (dis.SqrMagnitude() <= kArrivedSqr || !sprite || !sprite->enabled()) break;
        if (dis.SqrMagnitude() > kTooFarSqr || costTime > kMaxWalkSteps) break;
        if (AC) AC->Move_rb(DirectionOf(dis), speed);
        dis = toPlayer();
        ++costTime;
        co_await tf::NextFixedStep{};
    }
    co_await tf::NextFixedStep{};

    EventHandler::Call_Event_CharaEnterTeam(world(), chara);
    if (auto* player = world().Single<Player>()) player->CheckMyCP(id);
    // The body keeps the last walking velocity until the object goes.
    gameObject().SetActive(false);
}
