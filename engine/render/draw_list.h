// What a frame shows of the scene, gathered from the world without touching OpenGL: the camera
// and one item per visible collider. FramePasses draws it (and the shadows the items cast);
// tests read it.
//
// What each object is drawn as comes from the Renderer that applies to it (platform/renderer.h:
// its own, else the nearest one above it), never from its name:
//   - Objects inactive in the hierarchy, disabled colliders, triggers (the "Goal" and "Borders"
//     volumes) and objects whose Renderer is disabled are not drawn.
//   - A PlaneCollider is the ground: a 400 m square at the object's height, the lawn with its
//     stripes and markings when it is a Pitch, the goal line at the first GoalPost's z.
//   - The kind picks the material: Ball white with dark patches fixed to the body, so that its
//     spin shows; Net a mesh of cords; Pitch the lawn; every other kind lit plain colour.
//   - A GoalPost's or Crossbar's box is a round bar along its longest side, as thick as its
//     thinner sides, rounded at its ends; a Net behind the goal line is closed to it by a roof
//     and two sides (goal_net.h).
//   - The colour is the Renderer's; with no Renderer, light grey.
//   - The particles of every ParticleEmitter (platform/particles.h), moved on by the frame's
//     game time each time the list is built.
//   - A Footballer whose rig has every bone is a skinned figure (engine/render/figures.h), in
//     his Kit and Physique; his body parts' colliders are not drawn as shapes.
//   - The ball kicked from its spot by a kicker is drawn from his strike's contact on
//     (engine/render/kick_watch.h).
//   - The finger's trail on the pitch and the ball's ribbon (engine/render/trails.h).
//   - The first Stadium on an active object, with the crowd's clock and cheer
//     (engine/render/stadium.h).
//   - While any footballer is a ragdoll, goalView frames them all from high behind them.
// A moving body's part (not a ball) that reaches the camera's near plane, or lies wholly within
// the nearer half of the way from the camera to the ball, is not drawn: a collapsing body that
// falls onto the follow camera must not blot out the screen.
//
// The camera is the scene's main camera (platform/camera.h), with its field of view and clip
// planes. A scene without one is seen from the object named "MainCamera", else the first with a
// component named "PlayerFollow" or "CameraFollow", with a 60 degree field of view; that object
// looks along its own forward, or, unrotated, along +z and 15 degrees down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/figures.h"
#include "engine/render/kick_watch.h"
#include "engine/render/matrix.h"
#include "engine/render/particles.h"
#include "engine/render/stadium.h"
#include "engine/render/trails.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/renderer.h"

namespace fg {

class Collider;
class GameObject;
class World;

enum class Shape { Plane, Box, Sphere, Cylinder };
enum class Material { Plain, Pitch, Ball, Net };

struct DrawItem {
    Shape shape = Shape::Box;
    Material material = Material::Plain;
    Mat4 model;  // unit shape -> world: boxes span -0.5..0.5, spheres and cylinders radius 1
                 // (cylinders along y, height 1), planes the x-z square -0.5..0.5
    Color color;
};

struct SceneCamera {
    Vector3 position{0, 3, -6};
    Vector3 forward{0, -0.2588f, 0.9659f};   // unit
    float fovY = 60;                         // degrees
    float nearPlane = 0.1f, farPlane = 400;  // metres
};

struct DrawList {
    SceneCamera camera;
    std::vector<DrawItem> items;
    std::vector<FigureDraw> figures;      // the footballers, skinned
    std::vector<ParticleDraw> particles;  // the emitters' (particles.h)
    std::vector<TrailVertex> trails;      // triangles, blended over the scene
    std::optional<StadiumDraw> stadium;   // the stands, crowd, boards and floodlights
    bool kick = false;                    // the kicker kicked the ball this frame
    // While footballers lie collapsed (a goal's ragdolls), a wider view framed on them, shown
    // as an inset over the live view (whose camera follows its own rules).
    std::optional<SceneCamera> goalView;
    float groundHeight = 0;  // y of the pitch
    float goalLineZ = 1e6f;  // z of the goal line; far away when there is no goal
    bool hasCamera = false;  // a camera object was found (else the default view)
};

// The centre of an item and the radius of a sphere around its unit shape, in world units.
Vector3 Centre(const DrawItem& item);
float BoundingRadius(const DrawItem& item);

// The colour of an object that no Renderer applies to.
constexpr Color kUndressedColor{0.75f, 0.75f, 0.75f, 1};

// Builds the draw list of a world, frame after frame. What each object is drawn as depends only
// on the Renderers on it and above it, set when the scene loads, so the builder works it out
// once per object and keeps it.
class DrawListBuilder {
public:
    const DrawList& Build(const World& world);

private:
    struct Look {
        Color color = kUndressedColor;
        Material material = Material::Plain;
        Handle<Renderer> renderer;  // the one that applies; its switch is read each frame
        bool goalPost = false;      // marks the goal line
        bool tube = false;          // a post or the crossbar: its box is drawn as a round bar
        bool figure = false;        // part of a skinned figure: its colliders are not shapes
        int camera = 0;  // 2: named MainCamera, 1: carries a follow component, 0: no camera
    };
    const Look& LookOf(const GameObject& object);

    void AddCollider(const GameObject& object, const Look& look, const Collider& collider,
                     bool moving);
    void AddRoundBar(const Mat4& along, float r, float half, DrawItem item);
    void AddTube(const Mat4& local, Vector3 size, const DrawItem& item);
    void ClearCameraView();
    FigureBuilder::Moment KickMoment(const World& world);
    static std::optional<SceneCamera> GoalView(const std::vector<Vector3>& fallen);

    // A kicker this near the ball's spot takes its kicks.
    static constexpr float kKickerReach = 3;

    DrawList mList;
    std::vector<std::size_t> mBodyParts;             // items of moving bodies other than balls
    std::unordered_map<std::uint64_t, Look> mLooks;  // by object serial
    FigureBuilder mFigures;
    ParticleSystem mParticles;
    KickWatch mKick;
    TrailBuilder mTrails;
    StadiumWatch mStadium;
    bool mFingerDown = false;  // this frame: the pointer held off the interface
    Vector2 mFinger;
    Handle<Rigidbody> mBall;  // this frame's ball, the first Ball of a moving body
    bool mBallSeen = false;
    Vector3 mBallAt;
    std::vector<FigurePart> mFigureParts;  // this frame's, for ClearCameraView
};

}  // namespace fg
