#include "engine/render/item_shaders.h"

namespace fg {

const char* const kItemVertexGlsl = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProj;
#ifndef PASS_DEPTH
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
flat out vec4 vColor;
#endif
#if defined(PASS_NET)
out vec2 vCords;  // the world position across the face, on the two axes it spans most
#endif
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
#ifndef PASS_DEPTH
    vWorld = world.xyz;
    vNormal = iNormal * aNormal;
    vLocal = aPos;
    vColor = iColor;
#endif
#if defined(PASS_NET)
    vec3 a = abs(vNormal);
    vCords = a.z > a.x && a.z > a.y ? world.xy : (a.x > a.y ? world.zy : world.xz);
#endif
#ifndef PASS_DEPTH
    PassShadow(world.xyz, normalize(vNormal));
#endif
    gl_Position = uViewProj * world;
}
)";

//   PITCH   the field, its run-off and the apron beyond, mowing stripes, the fine texture and
//           the markings from the world position, the goal line at uGoalZ
//   BALL    dark patches at the twelve vertices of an icosahedron, in the ball's own frame so
//           that they turn with it
//   NET     thin cords on a 0.12 m mesh, the rest cut away
//   PARTICLE the instance's colour from the side seen, its alpha kept
//   PLAIN   the instance's colour
const char* const kItemFragmentGlsl = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
flat in vec4 vColor;
uniform float uGoalZ;
out vec4 oColor;

vec4 Shaded(vec3 albedo, vec3 n) { return Display(Hazed(Lighting(ToLinear(albedo), vWorld, n), vWorld)); }

#if defined(PASS_PITCH)
uniform sampler2D uGrass;  // NoisePattern, tiling

// The field of play: 30 m wide, from the goal line back; the turf runs off beyond its lines, and
// a concrete apron beyond the turf leads to the stands.
const float kHalfWidth = 15.0, kLength = 48.0, kSideRunOff = 4.0, kEndRunOff = 5.0;
const float kStripe = 5.0;  // metres of each mowing stripe, from the goal line

// How far a point d metres from the middle of a white line 0.12 m wide is into the line's
// blurred edge, in units of the blur aa: 0 or less inside the line, 1 or more on the grass.
float Edge(float d, float aa) { return (d - 0.06) / aa; }

// 1 inside a region whose edge is `outside` metres away (negative inside), 0 out, blurred over aa.
float Inside(float outside, float aa) { return 1.0 - smoothstep(-aa, aa, outside); }

float Markings(vec3 p) {
    float g = uGoalZ, ax = abs(p.x), z = p.z;
    // The nearest line across x: touchlines, then the sides of the penalty and goal areas.
    float dx = z >= g - kLength && z <= g ? abs(ax - kHalfWidth) : 1e3;
    if (z >= g - 12.0 && z <= g) dx = min(dx, abs(ax - 10.0));
    if (z >= g - 4.5 && z <= g) dx = min(dx, abs(ax - 5.0));
    // The nearest line across z: the goal line, the fronts of the penalty and goal areas.
    float dz = ax <= kHalfWidth ? abs(z - g) : 1e3;
    if (ax <= 10.0) dz = min(dz, abs(z - (g - 12.0)));
    if (ax <= 5.0) dz = min(dz, abs(z - (g - 4.5)));
    float spot = length(p.xz - vec2(0.0, g - 8.5));
    float arc = z <= g - 12.0 ? abs(spot - 7.0) : 1e3;
    // The edges are smoothsteps, and the largest of their whites is the smoothstep of the
    // nearest edge.
    vec2 aa = fwidth(p.xz) * 1.5;
    float t = min(Edge(dx, aa.x), Edge(dz, aa.y));
    t = min(t, Edge(arc, fwidth(spot) * 1.5));
    t = min(t, (spot - 0.15) / 0.05);  // the penalty spot
    return 1.0 - smoothstep(0.0, 1.0, t);
}

vec3 Ground(vec3 p) {
    float g = uGoalZ, ax = abs(p.x);
    vec2 aa = fwidth(p.xz);
    float fine = texture(uGrass, p.xz * (1.0 / 1.3)).r - 0.5;
    float coarse = texture(uGrass, p.xz * (1.0 / 11.0) + 0.37).r - 0.5;
    float field = Inside(max(ax - kHalfWidth, max(p.z - g, g - kLength - p.z)), aa.x + aa.y);
    float turf = Inside(max(ax - kHalfWidth - kSideRunOff,
                            max(p.z - g - kEndRunOff, g - kLength - kEndRunOff - p.z)),
                        aa.x + aa.y);
    // Mown stripes: the blades of one lean towards the camera (darker), of the next away
    // (lighter); the difference fades as the view turns across them.
    float stripe = mod(floor((g - p.z) / kStripe), 2.0);
    vec3 view = normalize(p - uEye);
    float sheen = mix(0.9, 1.12, stripe) * abs(view.z) + (1.0 - abs(view.z));
    vec3 grass = vec3(0.22, 0.56, 0.2) * mix(0.93, sheen, field) * (1.0 + 0.45 * fine + 0.3 * coarse);
    vec3 apron = vec3(0.42, 0.42, 0.4) * (1.0 + 0.15 * coarse);
    return mix(mix(apron, grass, turf), vec3(0.95), Markings(p) * turf);
}
void main() { oColor = Shaded(Ground(vWorld), vec3(0.0, 1.0, 0.0)); }

#elif defined(PASS_BALL)
// The icosahedron's vertices in opposite pairs, unit length: (0, +-1, phi) and its rotations.
const float kA = 0.5257311, kB = 0.8506508;
const vec3 kAxes[6] = vec3[6](vec3(0, kA, kB), vec3(0, -kA, kB), vec3(kA, kB, 0), vec3(-kA, kB, 0),
                              vec3(kB, 0, kA), vec3(-kB, 0, kA));
void main() {
    vec3 d = normalize(vLocal);
    float k = 0.0;
    for (int i = 0; i < 6; ++i) k = max(k, abs(dot(d, kAxes[i])));
    vec3 base = mix(vColor.rgb, vec3(0.08), smoothstep(0.925, 0.935, k));
    oColor = Shaded(base, normalize(vNormal));
}

#elif defined(PASS_NET)
in vec2 vCords;
// Cords 1.5 cm thick on a 12 cm mesh, never thinner than about a pixel: see-through however
// near the camera comes. Where a pixel spans more than half a mesh (far off, or grazed), the
// cords would merge into a white sheet: the pixel is kept with the share of the mesh they
// cover, dithered, a veil the background shows through.
const float kMesh = 0.12, kCord = 0.015;
void main() {
    vec2 cells = vCords / kMesh;
    vec2 w = fwidth(cells);
    if (max(w.x, w.y) > 0.5) {
        float open = 1.0 - kCord / kMesh, cover = 1.0 - open * open;
        float dither = fract(52.98 * fract(dot(gl_FragCoord.xy, vec2(0.06711, 0.00584))));
        if (dither >= cover) discard;
    } else {
        vec2 g = abs(fract(cells) - 0.5);
        vec2 reach = max(vec2(0.5 * kCord / kMesh), 0.5 * w);
        if (g.x < 0.5 - reach.x && g.y < 0.5 - reach.y) discard;
    }
    oColor = Shaded(vColor.rgb, normalize(vNormal));
}

#elif defined(PASS_PARTICLE)
// Lit on the side the camera sees; its alpha fades it out.
void main() {
    vec3 n = normalize(vNormal);
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    oColor = vec4(Shaded(vColor.rgb, n).rgb, vColor.a);
}

#else
void main() { oColor = Shaded(vColor.rgb, normalize(vNormal)); }
#endif
)";

const char* const kDepthFragmentGlsl = R"(
void main() {}
)";

}  // namespace fg
