#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/render/goal_net.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/renderer.h"
#include "platform/world.h"

namespace fg {

namespace {

Vector3 WorldScale(const GameObject& object) {
    Vector3 s = object.transform().localScale();
    for (const GameObject* p = object.parent(); p; p = p->parent())
        s = Vector3::Scale(s, p->transform().localScale());
    return s;
}

// The Renderer that applies to an object: its own, else the nearest above it; null if none.
Renderer* RendererOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (Renderer* r = o->GetComponent<Renderer>()) return r;
    return nullptr;
}

Material MaterialOf(Renderer::Kind kind) {
    switch (kind) {
        case Renderer::Kind::Pitch:
            return Material::Pitch;
        case Renderer::Kind::Ball:
            return Material::Ball;
        case Renderer::Kind::Net:
            return Material::Net;
        case Renderer::Kind::Solid:
        case Renderer::Kind::GoalPost:
        case Renderer::Kind::Crossbar:
        case Renderer::Kind::Footballer:
            break;
    }
    return Material::Plain;
}

Mat4 ObjectMatrix(const GameObject& o) {
    const Transform& t = o.transform();
    return Mat4::Translation(t.position()) * Mat4::Rotation(t.rotation()) *
           Mat4::Scale(WorldScale(o));
}

// Rotates the unit cylinder's y axis onto the capsule's axis.
Mat4 CapsuleAxis(int direction) {
    if (direction == 0) return Mat4::Rotation(Quaternion::AngleAxis(90, {0, 0, 1}));
    if (direction == 2) return Mat4::Rotation(Quaternion::AngleAxis(90, {1, 0, 0}));
    return {};
}

// A body part wholly nearer than this share of the way to the ball is between the camera and
// the ball, where it would fill the view.
constexpr float kClearShareOfBallDistance = 0.5f;

float ColumnLength(const Mat4& m, int c) {
    return Vector3{m.at(0, c), m.at(1, c), m.at(2, c)}.Length();
}

}  // namespace

Vector3 Centre(const DrawItem& item) {
    return {item.model.at(0, 3), item.model.at(1, 3), item.model.at(2, 3)};
}

float BoundingRadius(const DrawItem& item) {
    float x = ColumnLength(item.model, 0), y = ColumnLength(item.model, 1),
          z = ColumnLength(item.model, 2);
    switch (item.shape) {
        case Shape::Sphere:
            return std::max({x, y, z});
        case Shape::Cylinder:
            return std::sqrt(std::max(x, z) * std::max(x, z) + y * y / 4);
        case Shape::Box:
        case Shape::Plane:
            break;
    }
    return std::sqrt(x * x + y * y + z * z) / 2;
}

const DrawListBuilder::Look& DrawListBuilder::LookOf(const GameObject& o) {
    auto [it, fresh] = mLooks.try_emplace(o.serial());
    if (!fresh) return it->second;
    Look& look = it->second;
    if (Renderer* r = RendererOf(o)) {
        look.renderer = r;
        look.color = r->color;
        look.material = MaterialOf(r->kind);
        look.goalPost = r->kind == Renderer::Kind::GoalPost && &r->gameObject() == &o;
        look.tube = r->kind == Renderer::Kind::GoalPost || r->kind == Renderer::Kind::Crossbar;
        look.figure = r->kind == Renderer::Kind::Footballer && mFigures.IsFigure(*r);
    }
    if (o.name() == "MainCamera")
        look.camera = 2;
    else
        for (auto& c : o.components())
            if (c->type().name == "PlayerFollow" || c->type().name == "CameraFollow")
                look.camera = 1;
    return look;
}

const DrawList& DrawListBuilder::Build(const World& world) {
    DrawList& list = mList;
    list.items.clear();
    list.goalLineZ = 1e6f;
    list.hasCamera = false;
    list.kick = false;
    list.goalView.reset();
    list.camera = SceneCamera{};
    mBodyParts.clear();
    mBallSeen = false;
    if (mLooks.size() > 4 * world.objects().size() + 64) mLooks.clear();  // objects of old scenes

    int cameraRank = 0;
    const GameObject* camera = nullptr;
    for (const GameObject* o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        const Look& look = LookOf(*o);
        if (look.camera > cameraRank) {
            cameraRank = look.camera;
            camera = o;
        }
        if (const Renderer* r = look.renderer.Get(); r && !r->enabled()) continue;
        if (look.goalPost && list.goalLineZ > 1e5f) list.goalLineZ = o->transform().position().z;
        bool body = o->GetComponent<Rigidbody>() != nullptr;
        for (auto& c : o->components()) {
            auto* collider = dynamic_cast<const Collider*>(c.get());
            if (!collider || !collider->enabled() || collider->isTrigger) continue;
            if (!look.figure) AddCollider(*o, look, *collider, body);
        }
    }

    if (const Camera* main = MainCamera(world)) {
        camera = &main->gameObject();
        list.camera.fovY = main->fieldOfView;
        list.camera.nearPlane = main->nearPlane;
        list.camera.farPlane = main->farPlane;
    }
    if (camera) {
        list.hasCamera = true;
        list.camera.position = camera->transform().position();
        Quaternion q = camera->transform().rotation();
        if (!(q == Quaternion::Identity()))
            list.camera.forward = camera->transform().forward().Normalized();
    }
    FigureBuilder::Moment moment = KickMoment(world);
    mFigures.Build(list.figures, mFigureParts, moment);
    list.trails.clear();
    Vector3 drawnBall = moment.ball ? *moment.ball : Vector3{};
    float ballSpeed = moment.ball && mBall.Get() ? mBall->velocity().Length() : 0;
    list.goalView = GoalView(mFigures.fallen());
    mTrails.Build(list.camera, list.groundHeight, world.time(), mFingerDown ? &mFinger : nullptr,
                  moment.ball ? &drawnBall : nullptr, ballSpeed, list.trails);
    mParticles.Update(world, world.deltaTime());
    list.particles.clear();
    mParticles.Draw(list.particles);
    list.stadium = mStadium.Build(world, world.deltaTime());
    CloseNets(list);
    ClearCameraView();
    return list;
}

// From high behind the fallen men (towards -z, where the kicker stands), looking down at the
// middle of them, far enough back to hold them all.
std::optional<SceneCamera> DrawListBuilder::GoalView(const std::vector<Vector3>& fallen) {
    if (fallen.empty()) return std::nullopt;
    Vector3 low = fallen[0], high = fallen[0];
    for (Vector3 p : fallen) {
        low = {std::min(low.x, p.x), 0, std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), 0, std::max(high.z, p.z)};
    }
    Vector3 middle = (low + high) * 0.5f;
    float spread = std::max({high.x - low.x, high.z - low.z, 4.0f});
    SceneCamera cam;
    cam.fovY = 45;
    cam.position = middle + Vector3{0, 0.6f * spread + 2, -1.1f * spread - 3};
    cam.forward = (middle - cam.position).Normalized();
    return cam;
}

// The ball this frame (the first Ball item of a moving body), drawn as the kick shows it; the
// moment the figures are drawn at.
FigureBuilder::Moment DrawListBuilder::KickMoment(const World& world) {
    FigureBuilder::Moment moment;
    moment.dt = world.deltaTime();
    moment.time = world.time();
    const Input& input = world.input();
    moment.pressing = input.GetMouseButton(0) && !input.IsPointerOverUi();
    mFingerDown = moment.pressing;
    mFinger = input.mousePosition();
    DrawItem* ball = nullptr;
    for (DrawItem& item : mList.items)
        if (item.material == Material::Ball) {
            ball = &item;
            break;
        }
    if (!ball || !mBallSeen || !mBall.Get()) {
        mKick.Lost();
        return moment;
    }
    mBallAt = Centre(*ball);
    moment.ball = &mBallAt;
    float speed = mBall->velocity().Length();
    bool kicker = mFigures.KickerNear(mBallAt, kKickerReach);
    ball->model = mKick.Watch(ball->model, mBallAt, speed, world.time(), kicker);
    mBallAt = Centre(*ball);  // where it is drawn
    if (auto since = mKick.SinceKick(world.time())) {
        moment.sinceKick = *since;
        moment.spot = mKick.spot();
        mList.kick = *since == 0;
    }
    return moment;
}

void DrawListBuilder::ClearCameraView() {
    std::vector<DrawItem>& items = mList.items;
    const SceneCamera& cam = mList.camera;
    float ballDistance = 0;
    for (const DrawItem& item : items)
        if (item.material == Material::Ball)
            ballDistance = std::max(ballDistance, (Centre(item) - cam.position).Length());
    float clear = kClearShareOfBallDistance * ballDistance;
    auto inTheWay = [&](Vector3 centre, float radius) {
        float distance = (centre - cam.position).Length();
        return distance - radius < cam.nearPlane || distance + radius < clear;
    };
    for (const FigurePart& part : mFigureParts)
        if (inTheWay(part.centre, part.radius))  // its vertices shrink to the joint
            mList.figures[part.figure].bones[std::size_t(part.bone)] =
                Mat4::Translation(part.joint) * Mat4::Scale({0, 0, 0});
    std::vector<bool> hidden(items.size(), false);
    bool any = false;
    for (std::size_t i : mBodyParts) {
        const DrawItem& item = items[i];
        if (inTheWay(Centre(item), BoundingRadius(item))) any = hidden[i] = true;
    }
    if (!any) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!hidden[i]) items[kept++] = items[i];
    items.resize(kept);
}

// A capsule of radius r along the y axis of `along`: a cylinder 2 * half long and a ball at
// each end.
void DrawListBuilder::AddRoundBar(const Mat4& along, float r, float half, DrawItem item) {
    item.shape = Shape::Cylinder;
    item.model = along * Mat4::Scale({r, 2 * half, r});
    mList.items.push_back(item);
    item.shape = Shape::Sphere;
    for (float end : {-half, half}) {
        item.model = along * Mat4::Translation({0, end, 0}) * Mat4::Scale({r, r, r});
        mList.items.push_back(item);
    }
}

// A bar of the goal frame: a tube along the box's longest side, as thick as its thinner sides,
// with a ball at each end where it meets the next bar.
void DrawListBuilder::AddTube(const Mat4& local, Vector3 size, const DrawItem& item) {
    int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    float length = axis == 0 ? size.x : (axis == 1 ? size.y : size.z);
    float across = axis == 0 ? std::min(size.y, size.z)
                             : (axis == 1 ? std::min(size.x, size.z) : std::min(size.x, size.y));
    float r = across / 2;
    AddRoundBar(local * CapsuleAxis(axis), r, std::max(0.0f, length / 2 - r), item);
}

void DrawListBuilder::AddCollider(const GameObject& o, const Look& look, const Collider& c,
                                  bool moving) {
    DrawList& list = mList;
    Mat4 object = ObjectMatrix(o);
    Mat4 local = object * Mat4::Translation(c.center);
    std::size_t first = list.items.size();
    DrawItem item;
    item.color = look.color;
    item.material = look.material;
    if (dynamic_cast<const PlaneCollider*>(&c)) {
        const Transform& t = o.transform();
        list.groundHeight = t.position().y;
        item.shape = Shape::Plane;
        item.model = Mat4::Translation(t.position()) * Mat4::Rotation(t.rotation()) *
                     Mat4::Scale({400, 1, 400});
        list.items.push_back(item);
    } else if (auto* box = dynamic_cast<const BoxCollider*>(&c); box && look.tube) {
        AddTube(local, box->size, item);
    } else if (box) {
        item.shape = Shape::Box;
        item.model = local * Mat4::Scale(box->size);
        list.items.push_back(item);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        item.shape = Shape::Sphere;
        item.model = local * Mat4::Scale({sphere->radius, sphere->radius, sphere->radius});
        if (item.material == Material::Ball && moving && !mBallSeen) {
            mBall = o.GetComponent<Rigidbody>();
            mBallSeen = true;
        }
        list.items.push_back(item);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        float r = capsule->radius;
        AddRoundBar(local * CapsuleAxis(capsule->direction), r,
                    std::max(0.0f, capsule->height / 2 - r), item);
    }
    if (!moving) return;
    for (std::size_t i = first; i < list.items.size(); ++i)
        if (list.items[i].material != Material::Ball) mBodyParts.push_back(i);
}

}  // namespace fg
