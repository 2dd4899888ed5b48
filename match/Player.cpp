#include "match/Player.h"

#include "match/Enemy.h"
#include "match/GoalKeeper.h"
#include "match/InGameUi.h"
#include "match/MatchSounds.h"
#include "match/PlayerFollow.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/world.h"

namespace fg {

namespace {
const Operation<Player> kStopKickForce{"stopkickforce", &Player::stopkickforce};
const Operation<Player> kSwipe2{"Swipe2", &Player::Swipe2};

constexpr float kSwipeThreshold = 50;  // px; a travel of exactly this much does not count
constexpr float kStopKickDelay = 4;    // s

Vector3 OnScreen(Vector2 p) {
    return {p.x, p.y, 0};
}
bool Kicks(Player::Direction d) {
    return d == Player::Direction::right || d == Player::Direction::left ||
           d == Player::Direction::forward;
}
}  // namespace

const TypeInfo& Player::Type() {
    static const TypeInfo type =
        TypeBuilder<Player>("Player", "The ball's kicker: flicks kick, a long press steers.")
            .Field("startpos1", &Player::startpos1, "pointer at the last press", "px")
            .Field("endpos1", &Player::endpos1, "pointer at the last release", "px")
            .Field("direction", &Player::direction, "press minus release position", "px")
            .Field("throughforceinxandy", &Player::throughforceinxandy,
                   "gain of the sideways and upward kick, per pixel of travel", "",
                   Between(-1000, 1000))
            .Field("throughforceinz", &Player::throughforceinz,
                   "forward kick numerator: the forward impulse is 2 x this / press time", "",
                   Between(-1e5, 1e5))
            .EnumField("input", &Player::input, {"right", "left", "forward", "backward", "none"},
                       "the last classified swipe; backward and none block the kick")
            .Field("kick", &Player::kick, "a leg-contact push is running")
            .Field("enemuy", &Player::enemuy, "the defenders collapsed on a goal")
            .Operation(kStopKickForce)
            .Operation(kSwipe2)
            .Build();
    return type;
}

void Player::Start() {
    kick = false;
    Rb = GetComponent<Rigidbody>();
}

// The step handler. Input edges are latched per physics step (platform/input.h), so each
// press and release is seen here exactly once, with the position and time it happened at.
void Player::FixedUpdate() {
    if (Rb) mVelocityBeforeStep = Rb->velocity();
    Input& in = world().input();
    if (in.IsPointerOverUi()) return;
    TouchSwipe();
    if (in.GetKeyDown(Key::Space)) world().LoadScene(world().activeScene().buildIndex);
    if (auto press = in.GetMouseButtonDownEdge(0)) {
        touchtimestart = press->time;
        startpos1 = OnScreen(press->position);
    }
    if (auto release = in.GetMouseButtonUpEdge(0)) Release(*release);
    if (in.GetMouseButton(0)) Steer();
    if (kick) LegPush();
}

// The kick follows the raw pointer travel; the classified swipe only gates it. A press and
// release within one step counts as a press of one step, which keeps the forward push bounded.
void Player::Release(const PointerEdge& release) {
    wait = 10;
    touchtimefinish = release.time;
    timeintervel = touchtimefinish - touchtimestart;
    if (timeintervel < world().fixedDeltaTime()) timeintervel = world().fixedDeltaTime();
    endpos1 = OnScreen(release.position);
    direction = startpos1 - endpos1;
    if (!Kicks(input) || !Rb) return;
    Vector3 impulse{-(throughforceinxandy * direction.x), -(throughforceinxandy * direction.y),
                    2 * (throughforceinz / timeintervel)};
    Rb->AddForce(impulse, ForceMode::Impulse);
    match_sounds::Kicked(world(), impulse);
}

// `wait` counts down by the time scale per held step: at scale 1 steering starts on the
// eleventh held step, at 0.5 on the twenty-first.
void Player::Steer() {
    wait -= world().timeScale();
    if (wait >= 0 || !Rb) return;
    Input& in = world().input();
    Vector3 push{in.GetAxis(Axis::MouseX), 0, in.GetAxis(Axis::MouseY)};
    Rb->AddForce(push * PlayerSpeed * world().deltaTime(), ForceMode::VelocityChange);
}

// Every push step schedules its own stop, so a later contact is cut short by an older call.
void Player::LegPush() {
    float dt = world().deltaTime();
    if (Rb)
        Rb->AddForce(Vector3{0, 30, 0} * dt + Kickdirection.Normalized() * 10000 * dt,
                     ForceMode::Impulse);
    Invoke(kStopKickForce, kStopKickDelay);
}

void Player::stopkickforce() {
    kick = false;
}

// Touch phases:  Began -> fp = lp = position;  Moved -> lp = position;
//                Ended -> classify fp - lp (the Ended position itself is not used).
void Player::TouchSwipe() {
    Log& log = world().log();
    for (const Touch& t : world().input().touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                fp = lp = t.position;
                break;
            case TouchPhase::Moved:
                lp = t.position;
                break;
            case TouchPhase::Ended: {
                float dx = fp.x - lp.x, dy = fp.y - lp.y;
                if (dx > kSwipeThreshold) {
                    log.Info("left swipe here...");
                    input = Direction::left;
                } else if (dx < -kSwipeThreshold) {
                    log.Info("right swipe here...");
                    input = Direction::right;
                } else if (dy < -kSwipeThreshold) {
                    log.Info("up swipe here...");
                    input = Direction::forward;
                } else if (dy > kSwipeThreshold) {
                    log.Info("down swipe here...");
                    input = Direction::backward;
                }
                break;
            }
            case TouchPhase::Stationary:
            case TouchPhase::Canceled:
                break;
        }
    }
}

void Player::Swipe2() {
    Input& in = world().input();
    if (auto press = in.GetMouseButtonDownEdge(0)) firstPressPos = press->position;
    auto release = in.GetMouseButtonUpEdge(0);
    if (!release) return;
    secondPressPos = release->position;
    currentSwipe = (secondPressPos - firstPressPos).Normalized();
    Log& log = world().log();
    float x = currentSwipe.x, y = currentSwipe.y;
    if (y > 0 && x > -0.3f && x < 0.3f) {
        log.Info("up swipe");
        input = Direction::forward;
    }
    if (y < 0 && x > -0.5f && x < 0.5f) {
        log.Info("down swipe");
        input = Direction::backward;
    }
    if (x < 0 && y > -0.5f && y < 0.5f) {
        log.Info("left swipe");
        input = Direction::left;
    }
    if (x > 0 && y > -0.5f && y < 0.5f) {
        log.Info("right swipe");
        input = Direction::right;
    }
}

void Player::OnCollisionEnter(const Collision& collision) {
    const GameObject& other = collision.gameObject;
    match_sounds::BallHit(world(), other, mVelocityBeforeStep);
    if (!other.CompareTag("RightLeg") && !other.CompareTag("LeftLeg")) return;
    Kickdirection = transform().position() - other.transform().position();
    kick = true;
}

void Player::OnTriggerEnter(Collider& other) {
    GameObject& trigger = other.gameObject();
    if (trigger.CompareTag("Goal")) Goal();
    if (trigger.CompareTag("Borders")) Border(trigger);
}

void Player::Goal() {
    world().log().Info("levelcomplete");
    enemuy.clear();
    for (Enemy* e : world().FindObjectsOfType<Enemy>()) enemuy.push_back(e);
    for (auto& e : enemuy)
        if (e) e->RagdollOn();
    if (auto* keeper = world().FindObjectOfType<GoalKeeper>()) keeper->RagdollOn();
    if (auto* ui = world().FindObjectOfType<InGameUi>())
        ui->levelcomplete();
    else
        world().log().Warning("the scene has no InGameUi to complete the level");
}

void Player::Border(GameObject& trigger) {
    Log& log = world().log();
    log.Info("borders");
    log.Info(trigger.name());
    if (auto* camera = world().FindObjectOfType<PlayerFollow>()) camera->stopcamera = true;
    if (auto* ui = world().FindObjectOfType<InGameUi>())
        ui->levelfail();
    else
        log.Warning("the scene has no InGameUi to fail the level");
}

}  // namespace fg
