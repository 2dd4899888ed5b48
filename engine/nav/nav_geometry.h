// The scene's side of a navigation mesh build: which colliders are obstacles, as boxes.
#pragma once

#include <vector>

#include "engine/nav/nav_mesh_builder.h"

namespace fg {

class GameObject;
class NavMeshSurface;

// The build settings of a surface: its fields, centred on its object's world position.
NavBuildSettings SettingsOf(const NavMeshSurface& surface);

// Every static obstacle among `objects` that reaches into the area of `settings`: live,
// non-trigger colliders on objects with no Rigidbody on themselves or a parent, in object
// order. Boxes are their own box; spheres and capsules the box that bounds them; planes are
// left out (the surface is the ground).
std::vector<NavBox> CollectObstacles(const std::vector<GameObject*>& objects,
                                     const NavBuildSettings& settings);

}  // namespace fg
