#include "engine/render/scene_renderer.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/gl.h"

namespace fg {

// Position and normal per vertex, triangles by index.
struct MeshData {
    std::vector<float> vertices;  // x y z nx ny nz
    std::vector<unsigned> indices;

    void Vertex(Vector3 p, Vector3 n) { vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }
    unsigned count() const { return unsigned(vertices.size() / 6); }
};

namespace {

enum MaterialCode { kPlain = 0, kPitch = 1, kBall = 2, kNet = 3, kShadow = 4 };

int Code(Material m) {
    switch (m) {
        case Material::Pitch: return kPitch;
        case Material::Ball: return kBall;
        case Material::Net: return kNet;
        default: return kPlain;
    }
}

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(uModel))) * aNormal;
    vLocal = aPos;
    gl_Position = uViewProj * world;
}
)";

// Materials: 0 plain, 1 pitch (stripes and markings from the world position), 2 ball (dark
// patches at the twelve vertices of an icosahedron, in the ball's own frame so they turn with
// it), 3 net (cords on a 0.2 m grid, the rest cut away), 4 shadow (a soft dark disc).
const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
uniform int uMaterial;
uniform vec4 uColor;
uniform vec3 uLight;
uniform float uGoalZ;
out vec4 oColor;

float Band(float d, float width) {
    float aa = fwidth(d) * 1.5;
    return 1.0 - smoothstep(width * 0.5, width * 0.5 + aa, abs(d));
}
float Within(float v, float lo, float hi) { return step(lo, v) * step(v, hi); }

vec3 Pitch(vec3 p) {
    float stripe = mod(floor(p.z / 4.0), 2.0);
    vec3 grass = mix(vec3(0.19, 0.52, 0.19), vec3(0.24, 0.61, 0.24), stripe);
    if (abs(p.x) > 15.5) grass *= 0.8;
    float g = uGoalZ, w = 0.12, ax = abs(p.x), m = 0.0;
    m = max(m, Band(ax - 15.0, w) * step(p.z, g));                                   // touchlines
    m = max(m, Band(p.z - g, w) * step(ax, 15.0));                                    // goal line
    m = max(m, Band(ax - 10.0, w) * Within(p.z, g - 12.0, g));                        // penalty area
    m = max(m, Band(p.z - (g - 12.0), w) * step(ax, 10.0));
    m = max(m, Band(ax - 5.0, w) * Within(p.z, g - 4.5, g));                          // goal area
    m = max(m, Band(p.z - (g - 4.5), w) * step(ax, 5.0));
    float spot = length(p.xz - vec2(0.0, g - 8.5));
    m = max(m, 1.0 - smoothstep(0.15, 0.2, spot));                                    // penalty spot
    m = max(m, Band(spot - 7.0, w) * step(p.z, g - 12.0));                            // the arc
    return mix(grass, vec3(0.95), m);
}

const float kPhi = 1.618034;
const vec3 kPatches[12] = vec3[12](
    vec3(0, 1, kPhi), vec3(0, -1, kPhi), vec3(0, 1, -kPhi), vec3(0, -1, -kPhi),
    vec3(1, kPhi, 0), vec3(-1, kPhi, 0), vec3(1, -kPhi, 0), vec3(-1, -kPhi, 0),
    vec3(kPhi, 0, 1), vec3(-kPhi, 0, 1), vec3(kPhi, 0, -1), vec3(-kPhi, 0, -1));

vec3 Ball(vec3 local) {
    vec3 d = normalize(local);
    float k = 0.0;
    for (int i = 0; i < 12; ++i) k = max(k, dot(d, normalize(kPatches[i])));
    return mix(uColor.rgb, vec3(0.08), smoothstep(0.925, 0.935, k));
}

void main() {
    if (uMaterial == 4) {
        float r = length(vLocal.xz) * 2.0;
        oColor = vec4(0.0, 0.0, 0.0, uColor.a * (1.0 - smoothstep(0.4, 1.0, r)));
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 base = uColor.rgb;
    if (uMaterial == 1) base = Pitch(vWorld);
    else if (uMaterial == 2) base = Ball(vLocal);
    else if (uMaterial == 3) {
        vec3 a = abs(n);
        vec2 uv = a.z > a.x && a.z > a.y ? vWorld.xy : (a.x > a.y ? vWorld.zy : vWorld.xz);
        vec2 g = abs(fract(uv / 0.2) - 0.5);
        if (max(g.x, g.y) < 0.4) discard;
    }
    float light = 0.5 + 0.5 * max(dot(n, -uLight), 0.0);
    oColor = vec4(base * light, 1.0);
}
)";

unsigned Compile(unsigned kind, const char* source) {
    unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw RenderError(std::string("shader does not compile: ") + log);
    }
    return s;
}

MeshData BoxData() {
    MeshData d;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vector3 n : normals) {
        // Two axes across the face.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 v = Vector3::Cross(n, u);
        unsigned base = d.count();
        for (int i = 0; i < 4; ++i) {
            float a = (i == 1 || i == 2) ? 0.5f : -0.5f, b = i >= 2 ? 0.5f : -0.5f;
            d.Vertex(n * 0.5f + u * a + v * b, n);
        }
        d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return d;
}

MeshData SphereData(int stacks, int slices) {
    MeshData d;
    for (int i = 0; i <= stacks; ++i) {
        float polar = 3.14159265f * float(i) / float(stacks);
        for (int j = 0; j <= slices; ++j) {
            float az = 2 * 3.14159265f * float(j) / float(slices);
            Vector3 p{std::sin(polar) * std::cos(az), std::cos(polar), std::sin(polar) * std::sin(az)};
            d.Vertex(p, p);
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            unsigned a = unsigned(i * (slices + 1) + j), b = a + unsigned(slices + 1);
            d.indices.insert(d.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return d;
}

MeshData CylinderData(int slices) {
    MeshData d;
    for (int j = 0; j <= slices; ++j) {
        float az = 2 * 3.14159265f * float(j) / float(slices);
        Vector3 n{std::cos(az), 0, std::sin(az)};
        d.Vertex({n.x, -0.5f, n.z}, n);
        d.Vertex({n.x, 0.5f, n.z}, n);
    }
    for (unsigned j = 0; j < unsigned(slices); ++j) {
        unsigned a = 2 * j;
        d.indices.insert(d.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    return d;
}

MeshData SquareData() {
    MeshData d;
    for (auto [x, z] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) d.Vertex({x, 0, z}, {0, 1, 0});
    d.indices = {0, 1, 2, 0, 2, 3};
    return d;
}

}  // namespace

SceneRenderer::SceneRenderer() {
    unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vs);
    glAttachShader(mProgram, fs);
    glLinkProgram(mProgram);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(mProgram, sizeof log, nullptr, log);
        throw RenderError(std::string("shader does not link: ") + log);
    }
    mModelLoc = glGetUniformLocation(mProgram, "uModel");
    mViewProjLoc = glGetUniformLocation(mProgram, "uViewProj");
    mMaterialLoc = glGetUniformLocation(mProgram, "uMaterial");
    mColorLoc = glGetUniformLocation(mProgram, "uColor");
    mGoalLoc = glGetUniformLocation(mProgram, "uGoalZ");
    mLightLoc = glGetUniformLocation(mProgram, "uLight");
    mBox = Upload(BoxData());
    mSphere = Upload(SphereData(16, 24));
    mCylinder = Upload(CylinderData(24));
    mSquare = Upload(SquareData());
}

SceneRenderer::~SceneRenderer() {
    for (Mesh* m : {&mBox, &mSphere, &mCylinder, &mSquare}) {
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ebo);
        glDeleteVertexArrays(1, &m->vao);
    }
    glDeleteProgram(mProgram);
}

SceneRenderer::Mesh SceneRenderer::Upload(const MeshData& data) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(float)), data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(unsigned)), data.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.indexCount = int(data.indices.size());
    return m;
}

void SceneRenderer::DrawMesh(const Mesh& mesh, const Mat4& model, Material material, Color color) {
    glUniformMatrix4fv(mModelLoc, 1, GL_FALSE, model.data());
    glUniform1i(mMaterialLoc, Code(material));
    glUniform4f(mColorLoc, color.r, color.g, color.b, color.a);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::Draw(const DrawList& list, int framebufferW, int framebufferH, Viewport view) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferW, framebufferH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (view.width <= 0 || view.height <= 0) return;
    glViewport(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    glClearColor(0.45f, 0.66f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const SceneCamera& cam = list.camera;
    Mat4 viewProj = Mat4::Perspective(cam.fovY, float(view.width) / float(view.height), cam.nearPlane,
                                     cam.farPlane) *
                    Mat4::LookAt(cam.position, cam.position + cam.forward);
    glUseProgram(mProgram);
    glUniformMatrix4fv(mViewProjLoc, 1, GL_FALSE, viewProj.data());
    glUniform1f(mGoalLoc, list.goalLineZ);
    Vector3 light = Vector3{-0.4f, -1, 0.3f}.Normalized();
    glUniform3f(mLightLoc, light.x, light.y, light.z);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const DrawItem& item : list.items) {
        const Mesh& mesh = item.shape == Shape::Box      ? mBox
                           : item.shape == Shape::Sphere ? mSphere
                           : item.shape == Shape::Cylinder ? mCylinder
                                                           : mSquare;
        DrawMesh(mesh, item.model, item.material, item.color);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUniform1i(mMaterialLoc, kShadow);
    for (const Shadow& s : list.shadows) {
        Mat4 model = Mat4::Translation(s.centre) * Mat4::Scale({2 * s.radius, 1, 2 * s.radius});
        glUniformMatrix4fv(mModelLoc, 1, GL_FALSE, model.data());
        glUniform4f(mColorLoc, 0, 0, 0, s.strength);
        glBindVertexArray(mSquare.vao);
        glDrawElements(GL_TRIANGLES, mSquare.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace fg
