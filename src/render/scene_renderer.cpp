#include "render/scene_renderer.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include <glm/gtc/type_ptr.hpp>

#include "engine/angles.h"
#include "render/gltf_model.h"
#include "render/pass_times.h"
#include "render/point_stand_ins.h"
#include "render/sky_polygon.h"
#include "engine/mesh_renderer.h"
#include "engine/scene_file/content_path.h"

namespace br::app::render {

namespace {

// Where a point of the world falls in the shadow map, and its depth there less the bias that keeps
// a surface from shadowing itself. The sun's projection is orthographic (w is 1), so this is
// exact when interpolated and leaves the fragment no division.
#define BR_SHADOW_AT \
    "vec3 shadowAt(vec4 world) { return (uLightViewProj * world).xyz * 0.5 + vec3(0.5, 0.5, 0.5 - 0.0015); }\n"

// What both vertex shaders of the 3D view read and hand on: the instance's model columns at 3..6
// and its texture offset at 7, as GpuMesh lays them out, the view's and the sun's uniforms, and
// the sun's light and the shadow map's place for the fragment shader.
#define BR_INSTANCE_INPUTS                    \
    "layout(location = 3) in vec4 aModel0;\n" \
    "layout(location = 4) in vec4 aModel1;\n" \
    "layout(location = 5) in vec4 aModel2;\n" \
    "layout(location = 6) in vec4 aModel3;\n" \
    "layout(location = 7) in vec4 aOffset;\n" \
    "uniform mat4 uViewProj;\n"               \
    "uniform mat4 uLightViewProj;\n"          \
    "uniform vec3 uEye;\n"                    \
    "uniform vec3 uTowardsSun;\n"             \
    "uniform float uShadowTexel;\n"           \
    "out vec2 vUv;\n"                         \
    "out vec3 vShadowAt;\n"                   \
    "out float vSun;\n" BR_SHADOW_AT

// The sun's light is worked out per vertex (the game's meshes are flat-faced). Haze and the reach
// of shadows go by the fragment's depth along the view, which the rasteriser hands every fragment
// as 1 / gl_FragCoord.w: exact on a ground box a few kilometres wide, with no distance to carry or
// work out per fragment, where a software rasteriser spends most of a frame.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
)" BR_INSTANCE_INPUTS R"(
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation times a scale, without inverting per vertex.
    vec3 stretch2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(stretch2, vec3(1e-12))));
    vec3 toEye = uEye - world.xyz;
    if (dot(n, toEye) < 0.0) n = -n;  // both faces are drawn; light the one in view
    vSun = max(dot(n, uTowardsSun), 0.0);
    vUv = aUv + aOffset.xy;
    // Looked up a texel out from the surface, more where the sun grazes it: a wide filter would
    // otherwise reach back under a roof or a wall and find the face shadowing itself in blotches.
    vShadowAt = shadowAt(world + vec4(n * uShadowTexel * (2.5 - 2.0 * vSun), 0.0));
    gl_Position = uViewProj * world;
}
)";

// Built with TEXTURED defined for textured materials and without it for the rest: a software
// rasteriser runs both sides of a branch for the fragments it shades together, so an untextured
// surface paid for a mipmapped texture read it never used.
const char* kLitFragment = R"(
in vec2 vUv;
in vec3 vShadowAt;
in float vSun;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadow;
uniform vec3 uSunLight;
uniform vec3 uAmbient;
uniform vec3 uHaze;
uniform float uShadowDistance;
uniform float uShadowMapTexel;  // one texel of the shadow map, in its coordinates
uniform float uHazeStart;
uniform float uHazeDepth;
uniform vec4 uVeil;
out vec4 fragColor;
void main() {
    float depth = 1.0 / gl_FragCoord.w;
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
    float sun = vSun;
    // Beside the map's square its border (depth 1) leaves the fragment lit; beyond its far side
    // nothing was drawn to shadow it.
    // Percentage-closer filtering: two looks half a texel either way along a diagonal, each itself
    // a bilinear blend of four depth tests, so a shadow's edge fades over two texels or so instead
    // of stepping along them. A filter that skipped looks where some agreed would jump where they
    // stop agreeing, drawing the steps it is there to hide; four looks cost llvmpipe twice as much.
    if (sun > 0.0 && depth < uShadowDistance && vShadowAt.z < 1.0) {
        vec3 apart = vec3(0.5 * uShadowMapTexel, 0.5 * uShadowMapTexel, 0.0);
        sun *= 0.5 * (texture(uShadow, vShadowAt - apart) + texture(uShadow, vShadowAt + apart));
    }
    vec3 colour = base.rgb * (uAmbient + uSunLight * sun) + uEmissive;
    float haze = clamp((depth - uHazeStart) / uHazeDepth, 0.0, 1.0);
    // Clamped first, as the window would store it, so a glow past white dims as the UI's panel
    // would dim it.
    fragColor = vec4(mix(clamp(mix(colour, uHaze, haze), 0.0, 1.0), uVeil.rgb, uVeil.a), base.a);
}
)";

// A far item as one point over its box (the unit cube turned and stretched by the instance's
// model): as wide as the square of the box's area seen from the eye, lit by the mean of its faces
// in view weighted by how much of each shows, so it keeps the size and colour the box had.
const char* kPointVertex = R"(#version 330 core
)" BR_INSTANCE_INPUTS R"(uniform float uPixelsPerUnit;

float sunOn(vec3 n, vec3 toEye) {
    n *= inversesqrt(max(dot(n, n), 1e-20));
    if (dot(n, toEye) < 0.0) n = -n;
    return max(dot(n, uTowardsSun), 0.0);
}
void main() {
    vec4 centre = vec4(aModel3.xyz, 1.0);
    vec3 toEye = normalize(uEye - centre.xyz);
    // Each face pair's normal scaled by its area: what shows of it is its part along the view.
    vec3 a = cross(aModel1.xyz, aModel2.xyz), b = cross(aModel2.xyz, aModel0.xyz), c = cross(aModel0.xyz, aModel1.xyz);
    vec3 shown = abs(vec3(dot(a, toEye), dot(b, toEye), dot(c, toEye)));
    float area = shown.x + shown.y + shown.z;
    float sun = shown.x * sunOn(a, toEye) + shown.y * sunOn(b, toEye) + shown.z * sunOn(c, toEye);
    vSun = area > 0.0 ? sun / area : max(dot(toEye, uTowardsSun), 0.0);
    vUv = vec2(0.5) + aOffset.xy;
    vShadowAt = shadowAt(centre);
    gl_Position = uViewProj * centre;
    gl_PointSize = max(1.0, sqrt(area) * uPixelsPerUnit / gl_Position.w);
}
)";

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0); }
)";

const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The window's part above the horizon (a fan of up to five corners), at the far plane, so it
// fills only what nothing else covered.
const char* kSkyVertex = R"(#version 330 core
uniform vec2 uCorners[5];
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDirection;
void main() {
    vec2 p = uCorners[gl_VertexID];
    vDirection = uForward + p.x * uRight + p.y * uUp;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec4 uVeil;
out vec4 fragColor;
void main() {
    float up = normalize(vDirection).y;
    fragColor = vec4(mix(mix(uHorizon, uZenith, smoothstep(0.0, 0.6, up)), uVeil.rgb, uVeil.a), 1.0);
}
)";

constexpr Color kZenith{0.30f, 0.52f, 0.86f, 1};
constexpr Color kHorizon{0.74f, 0.84f, 0.94f, 1};
constexpr Vec3 kSunLight{0.62f, 0.58f, 0.50f};
constexpr Vec3 kAmbient{0.42f, 0.45f, 0.52f};
// The ground the window has always drawn under every scene, its top face at y = 0.
constexpr float kGroundHalfSize = 1500;
constexpr Color kGround{0.42f, 0.52f, 0.38f, 1};
constexpr int kRoundSegments = 16;

Vec3 normalised(Vec3 v) { return v * (1 / v.length()); }

std::string litFragment(bool textured) {
    return std::string("#version 330 core\n") + (textured ? "#define TEXTURED\n" : "") + kLitFragment;
}

// A colour as it shows through the veil, blended as the UI would blend a panel over it.
Color veiled(Color c, Color veil) {
    auto mix = [&](float a, float b) { return a + (b - a) * veil.a; };
    return {mix(c.r, veil.r), mix(c.g, veil.g), mix(c.b, veil.b), c.a};
}

// Every texture is mipmapped and sampled alike, so the software rasteriser builds one variant of
// the textured lit shader for them all. The smaller levels are made here:
// glGenerateMipmap would have it compile blit shaders on the first frame that shows a texture.
unsigned makeTexture(int width, int height, const unsigned char* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::vector<unsigned char> level(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4),
        smaller;
    for (int l = 1; width > 1 || height > 1; ++l) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        smaller.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbir_resize_uint8(level.data(), width, height, 0, smaller.data(), w, h, 0, 4);
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, smaller.data());
        level.swap(smaller);
        width = w;
        height = h;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return t;
}

}  // namespace

SceneRenderer::SceneRenderer(std::filesystem::path contentDir, IDeviceLog& log)
    : contentDir_(std::move(contentDir)),
      log_(log),
      lit_("lit", kLitVertex, litFragment(false).c_str()),
      litTextured_("lit textured", kLitVertex, litFragment(true).c_str()),
      points_("far points", kPointVertex, litFragment(false).c_str()),
      shadow_("shadow", kShadowVertex, kShadowFragment),
      sky_("sky", kSkyVertex, kSkyFragment) {
    for (int p = 0; p < kPrimitiveMeshCount; ++p)
        primitives_.push_back(
            std::make_unique<GpuMesh>(primitiveMesh(static_cast<engine::PrimitiveMesh>(p), kRoundSegments)));
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, white);
    glGenBuffers(1, &instances_);
    glGenVertexArrays(1, &skyVao_);
    pointStandIns_ = std::make_unique<PointStandIns>(instances_);

    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowMap_);
    for (const auto& [name, t] : textures_)
        if (t) glDeleteTextures(1, &t);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &instances_);
    glDeleteVertexArrays(1, &skyVao_);
}

const GpuMesh& SceneRenderer::meshFor(const MeshSource& source) {
    const GpuMesh& box = *primitives_[static_cast<size_t>(meshIndexOf(engine::PrimitiveMesh::Box))];
    if (source.model.empty()) return *primitives_[static_cast<size_t>(meshIndexOf(source.primitive))];
    auto [it, added] = models_.try_emplace(source.model);
    if (added) {
        const auto file = engine::resolveContentFile(contentDir_, engine::kModelFiles, source.model);
        if (file.problem || !std::filesystem::is_regular_file(file.file)) {
            log_.diagnostic("3D view: model \"" + source.model + "\" " +
                            (file.problem ? *file.problem : "names no file (" + file.file.string() + ")") +
                            "; drawn as a box");
        } else {
            auto read = readGltfModel(file.file, contentDir_ / engine::kModelFiles.folder);
            if (auto* why = std::get_if<std::string>(&read))
                log_.diagnostic("3D view: " + *why + "; drawn as a box");
            else
                it->second = std::make_unique<GpuMesh>(std::move(std::get<MeshData>(read)));
        }
    }
    return it->second ? *it->second : box;
}

unsigned SceneRenderer::textureFor(const std::string& name) {
    if (name.empty()) return white_;
    auto [it, added] = textures_.try_emplace(name, 0);
    if (added) {
        const auto file = engine::resolveContentFile(contentDir_, engine::kTextureFiles, name);
        int w = 0, h = 0, channels = 0;
        const bool there = !file.problem && std::filesystem::is_regular_file(file.file);
        unsigned char* pixels = there ? stbi_load(file.file.c_str(), &w, &h, &channels, 4) : nullptr;
        if (pixels) {
            it->second = makeTexture(w, h, pixels);
            stbi_image_free(pixels);
        } else {
            log_.diagnostic("3D view: texture \"" + name + "\" " +
                            (file.problem ? *file.problem
                             : !there     ? "names no file (" + file.file.string() + ")"
                                          : std::string("cannot be read: ") + stbi_failure_reason()) +
                            "; drawn without it");
        }
    }
    return it->second ? it->second : white_;
}

void SceneRenderer::draw(const engine::World& world, PixelSize drawable, Color veil) {
    veil_ = veil;
    if (drawable.width <= 0 || drawable.height <= 0) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    PassTimes& times = PassTimes::instance();
    times.mark("game step");
    RenderSnapshot& scene = scene_;
    snapshotForRender(world, scene);
    if (ghost_) addGhostItems(*ghost_, scene);
    const Material ground{kGround, {0, 0, 0, 1}, {}};
    const int groundMaterial = scene.materialIndex(ground);
    scene.items.push_back({meshIndexOf(engine::PrimitiveMesh::Plane),
                           groundMaterial,
                           modelFromPose({}, {}, {2 * kGroundHalfSize, 1, 2 * kGroundHalfSize}),
                           {},
                           2 * kGroundHalfSize,
                           {},
                           false});

    frameMeshes_.clear();
    meshRadius_.clear();
    meshBoxes_.clear();
    for (const MeshSource& m : scene.meshes) {
        frameMeshes_.push_back(&meshFor(m));
        meshRadius_.push_back(frameMeshes_.back()->radius());
        meshBoxes_.push_back(frameMeshes_.back()->box());
    }
    const float aspect = static_cast<float>(drawable.width) / static_cast<float>(drawable.height);
    buildDrawList(scene, meshRadius_, aspect, kShadowMapSize, list_, GroundPlane{0, kGroundHalfSize},
                  CoarseModels{drawable.height, &meshBoxes_});
    // The ground under all the rest (a scene's own ground box just under it is left out by the
    // draw list): drawn last, only what nothing else covers of it is shaded.
    drawLast(list_.opaque, meshIndexOf(engine::PrimitiveMesh::Plane), groundMaterial);

    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.instances.size() * sizeof(Instance)),
                 list_.instances.data(), GL_STREAM_DRAW);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Nothing casting a shadow: no map to clear and draw, and no fragment looks one up.
    if (list_.shadowCasters.empty()) list_.shadowDistance = 0;
    times.mark("draw list");
    if (list_.shadowDistance > 0) drawShadowMap();
    times.mark("shadow map");
    // The window is cleared only after the shadow map is drawn: a software rasteriser that switches
    // targets with the window's clear pending writes the whole multisampled window out and back.
    glViewport(0, 0, drawable.width, drawable.height);
    const Color clear = veiled(kHorizon, veil_);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    times.mark("clear");
    drawView(scene, drawable);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SceneRenderer::drawShadowMap() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadow_.id());
    glUniformMatrix4fv(shadow_.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(list_.lightViewProj));
    glFrontFace(list_.sunShowsClockwise ? GL_CW : GL_CCW);
    for (const Batch& b : list_.shadowCasters) {
        const GpuMesh& mesh = *frameMeshes_[static_cast<size_t>(b.mesh)];
        cullBacks(mesh.closed() && !b.mirrored);
        mesh.draw(instances_, b.first, b.count);
    }
    cullBacks(false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A closed mesh's faces turned away from the light or the camera are hidden by its front, and
// left out: a software rasteriser would set up and shade them only to draw over them.
void SceneRenderer::cullBacks(bool on) {
    if (on == culling_) return;
    on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    culling_ = on;
}

void SceneRenderer::drawBatches(const std::vector<Batch>& batches, const RenderSnapshot& scene, bool asPoints,
                                bool mayCull) {
    const GlProgram* current = nullptr;
    for (const Batch& b : batches) {
        const Material& m = scene.materials[static_cast<size_t>(b.material)];
        const unsigned texture = textureFor(m.texture);
        const GlProgram& program = asPoints ? points_ : texture != white_ ? litTextured_ : lit_;
        if (&program != current) glUseProgram(program.id());
        current = &program;
        glUniform4f(program.uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(program.uniform("uEmissive"), m.emissive.r, m.emissive.g, m.emissive.b);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        if (asPoints) {
            pointStandIns_->draw(b.first, b.count);
        } else {
            const GpuMesh& mesh = *frameMeshes_[static_cast<size_t>(b.mesh)];
            cullBacks(mayCull && mesh.closed() && !b.mirrored);
            mesh.draw(instances_, b.first, b.count);
        }
    }
    cullBacks(false);
}

void SceneRenderer::useLitProgram(const GlProgram& program, float pixelsPerUnit) {
    glUseProgram(program.id());
    glUniformMatrix4fv(program.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(list_.viewProj));
    glUniformMatrix4fv(program.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(list_.lightViewProj));
    glUniform3f(program.uniform("uEye"), list_.eye.x, list_.eye.y, list_.eye.z);
    const Vec3 sun = normalised(kTowardsSun);
    glUniform3f(program.uniform("uTowardsSun"), sun.x, sun.y, sun.z);
    glUniform3f(program.uniform("uSunLight"), kSunLight.x, kSunLight.y, kSunLight.z);
    glUniform3f(program.uniform("uAmbient"), kAmbient.x, kAmbient.y, kAmbient.z);
    glUniform3f(program.uniform("uHaze"), kHorizon.r, kHorizon.g, kHorizon.b);
    glUniform1f(program.uniform("uShadowDistance"), list_.shadowDistance);
    glUniform1f(program.uniform("uShadowTexel"), list_.shadowTexel);
    glUniform1f(program.uniform("uShadowMapTexel"), 1.0f / static_cast<float>(kShadowMapSize));
    glUniform1f(program.uniform("uHazeStart"), kHazeStart);
    glUniform1f(program.uniform("uHazeDepth"), kHazeDepth);
    glUniform4f(program.uniform("uVeil"), veil_.r, veil_.g, veil_.b, veil_.a);
    glUniform1i(program.uniform("uTexture"), 0);
    glUniform1i(program.uniform("uShadow"), 1);
    glUniform1f(program.uniform("uPixelsPerUnit"), pixelsPerUnit);
}

void SceneRenderer::drawView(const RenderSnapshot& scene, PixelSize drawable) {
    const float pixelsPerUnit =
        static_cast<float>(drawable.height) / (2 * engine::tanHalfDegrees(scene.view.fieldOfView));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glDepthFunc(GL_LESS);
    for (const GlProgram* program : {&lit_, &litTextured_, &points_}) useLitProgram(*program, pixelsPerUnit);
    glFrontFace(list_.viewShowsClockwise ? GL_CW : GL_CCW);
    drawBatches(list_.opaque, scene, false, true);
    if (!list_.points.empty()) {
        glEnable(GL_PROGRAM_POINT_SIZE);
        drawBatches(list_.points, scene, true);
        glDisable(GL_PROGRAM_POINT_SIZE);
    }
    PassTimes::instance().mark("opaque");

    // The sky where nothing solid stands, before the translucent volumes that show it through them.
    drawSky(scene, static_cast<float>(drawable.width) / static_cast<float>(drawable.height));
    PassTimes::instance().mark("sky");

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBatches(list_.translucent, scene, false);
    PassTimes::instance().mark("translucent");
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneRenderer::drawSky(const RenderSnapshot& scene, float aspect) {
    const float tanHalf = engine::tanHalfDegrees(scene.view.fieldOfView);
    const Quat r = scene.view.rotation;
    const Vec3 forward = r.rotate({0, 0, 1}), right = r.rotate({1, 0, 0}) * (tanHalf * aspect),
               up = r.rotate({0, 1, 0}) * tanHalf;
    const std::vector<ScreenPoint> corners = skyPolygon(forward, right, up);
    if (corners.empty()) return;  // looking down: the clear colour is the horizon's everywhere
    glUseProgram(sky_.id());
    glUniform2fv(sky_.uniform("uCorners"), static_cast<GLsizei>(corners.size()), &corners[0].x);
    glUniform3f(sky_.uniform("uForward"), forward.x, forward.y, forward.z);
    glUniform3f(sky_.uniform("uRight"), right.x, right.y, right.z);
    glUniform3f(sky_.uniform("uUp"), up.x, up.y, up.z);
    glUniform3f(sky_.uniform("uHorizon"), kHorizon.r, kHorizon.g, kHorizon.b);
    glUniform3f(sky_.uniform("uZenith"), kZenith.r, kZenith.g, kZenith.b);
    glUniform4f(sky_.uniform("uVeil"), veil_.r, veil_.g, veil_.b, veil_.a);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(corners.size()));
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace br::app::render
