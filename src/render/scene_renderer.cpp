/*
 * Draws one frame in a fixed order: draw takes the snapshot, adds the ghost and the ground,
 * resolves each mesh, builds the draw list and uploads its instances once, then runs drawShadowMap
 * and drawView over ranges of that one buffer. The passes share list_, frameMeshes_ and veil_,
 * which draw must have filled first. Meshes and textures are cached by name, failures included.
 * Later passes also rely on the OpenGL state earlier ones put back, such as culling off and depth
 * writes on.
 */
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
#include "render/shader_texts.h"
#include "render/sign_text_texture.h"
#include "render/sky_polygon.h"
#include "engine/mesh_renderer.h"
#include "engine/scene_file/content_path.h"

namespace br::app::render {

namespace {

constexpr Color kZenith{0.30f, 0.52f, 0.86f, 1};
// Shared by the window's clear colour, the haze and the foot of the sky, so that far ground fades
// into the same colour the sky begins with.
constexpr Color kHorizon{0.74f, 0.84f, 0.94f, 1};
constexpr Vec3 kSunLight{0.62f, 0.58f, 0.50f};
constexpr Vec3 kAmbient{0.42f, 0.45f, 0.52f};
// The ground the window has always drawn under every scene, its top face at y = 0.
constexpr float kGroundHalfSize = 1500;
constexpr Color kGround{0.42f, 0.52f, 0.38f, 1};
constexpr int kRoundSegments = 16;

// Divides by the length, so `v` must not be the zero vector.
Vec3 normalised(Vec3 v) { return v * (1 / v.length()); }

// GLSL wants #version before anything but comments and blanks, so the defines go between it and
// the shared text, which must carry no #version of its own.
std::string litFragment(bool textured, bool shadowed = true) {
    return std::string("#version 330 core\n") + (textured ? "#define TEXTURED\n" : "") +
           (shadowed ? "#define SHADOWED\n" : "") + shaders::kLitFrag;
}

// A colour as it shows through the veil, blended as the UI would blend a panel over it.
Color veiled(Color c, Color veil) {
    // With a black veil at alpha 0.5 a red of 0.74 becomes 0.74 + (0 - 0.74) * 0.5 = 0.37; at
    // alpha 0 the colour comes back unchanged.
    auto mix = [&](float a, float b) { return a + (b - a) * veil.a; };
    return {mix(c.r, veil.r), mix(c.g, veil.g), mix(c.b, veil.b), c.a};
}

// Every texture is mipmapped and sampled alike, so the software rasteriser builds one variant of
// the textured lit shader for them all. The smaller levels are made here:
// glGenerateMipmap would have it compile blit shaders on the first frame that shows a texture.
unsigned makeTexture(int width, int height, const unsigned char* rgba) {
    // The new texture stays bound to whichever texture unit is active when this is called.
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::vector<unsigned char> level(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4),
        smaller;
    // Each level is made from the one before, halved and rounded down but never below 1: 5 x 3
    // gives 2 x 1, then 1 x 1, where the loop ends. The chain has to reach 1 x 1, since the
    // mipmapping filter set below treats a texture with missing levels as incomplete. A 1 x 1
    // image skips the loop.
    for (int l = 1; width > 1 || height > 1; ++l) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        smaller.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbir_resize_uint8(level.data(), width, height, 0, smaller.data(), w, h, 0, 4);
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, smaller.data());
        // The level just made becomes the source of the next, and the old source's storage is
        // reused for its result.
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

// The strings from litFragment are temporaries that live only until their program's constructor
// returns, so a GlProgram can read its text only while it is being built.
SceneRenderer::SceneRenderer(std::filesystem::path contentDir, IDeviceLog& log)
    : contentDir_(std::move(contentDir)),
      log_(log),
      lit_("lit", shaders::kLitVert, litFragment(false).c_str()),
      litTextured_("lit textured", shaders::kLitVert, litFragment(true).c_str()),
      litUnshadowed_("lit unshadowed", shaders::kLitVert, litFragment(false, false).c_str()),
      litTexturedUnshadowed_("lit textured unshadowed", shaders::kLitVert, litFragment(true, false).c_str()),
      points_("far points", shaders::kPointVert, litFragment(false).c_str()),
      shadow_("shadow", shaders::kShadowVert, shaders::kShadowFrag),
      sky_("sky", shaders::kSkyVert, shaders::kSkyFrag) {
    // Pushed in the order of the enum values, because meshFor picks from primitives_ by
    // meshIndexOf.
    for (int p = 0; p < kPrimitiveMeshCount; ++p)
        primitives_.push_back(
            std::make_unique<GpuMesh>(primitiveMesh(static_cast<engine::PrimitiveMesh>(p), kRoundSegments)));
    const unsigned char white[4] = {255, 255, 255, 255};
    // Stands for "no texture": textureFor returns it for an empty or unreadable name, and
    // drawBatches compares against it to choose the untextured programs.
    white_ = makeTexture(1, 1, white);
    glGenBuffers(1, &instances_);
    // The sky has no vertex attributes, but a core profile draws nothing without a vertex array
    // bound.
    glGenVertexArrays(1, &skyVao_);
    pointStandIns_ = std::make_unique<PointStandIns>(instances_);

    // Sixteen bits of depth: over the sun's box of a few hundred metres a step is a few millimetres,
    // far under the look-up's bias, and the map is half the memory and half the reads of 24 bits.
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beside the map's square a look-up reads its edge, which drawShadowMap keeps at the farthest
    // depth, so it finds nothing in the sun's way as a border would: a software rasteriser tests
    // every texel of a bordered look-up against the edges, in both looks of every fragment.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A look-up compares the fragment's depth with the stored one and gives 1 where it is not
    // farther, so the cleared depth of 1 reads as lit. With the linear filter above, the results
    // of neighbouring texels can be blended, not their depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // The framebuffer has only a depth attachment. Reading and drawing of colour are switched off
    // while it is bound, since both settings belong to the framebuffer.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Needs the OpenGL context still current, as the deletions are OpenGL calls.
SceneRenderer::~SceneRenderer() {
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowMap_);
    for (const auto& [name, t] : textures_)
        if (t) glDeleteTextures(1, &t);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &instances_);
    glDeleteVertexArrays(1, &skyVao_);
}

// A model name wins over the primitive. The reference stays good for the renderer's life, as
// meshes sit behind unique_ptr and neither container drops an entry; frameMeshes_ depends on that
// for the length of a frame.
const GpuMesh& SceneRenderer::meshFor(const MeshSource& source) {
    const GpuMesh& box = *primitives_[static_cast<size_t>(meshIndexOf(engine::PrimitiveMesh::Box))];
    if (source.model.empty()) return *primitives_[static_cast<size_t>(meshIndexOf(source.primitive))];
    // The entry is made with a null mesh before the file is tried. A failure leaves it null, so
    // later frames find it, draw the box and neither read the file nor log again.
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

// Returns a texture that can be bound in every case. As in meshFor, the entry goes in first, here
// as 0, so each name is baked or read once and a failure is logged once.
unsigned SceneRenderer::textureFor(const std::string& name) {
    if (name.empty()) return white_;
    auto [it, added] = textures_.try_emplace(name, 0);
    // A name that carries a sign's words is baked from the font rather than looked up as a file.
    if (added && signTextOf(name)) {
        if (const auto baked = bakeSignText(*signTextOf(name), kUiFontFile)) {
            const BakedImage face = onBoxFront(*baked);
            it->second = makeTexture(face.width, face.height, face.rgba.data());
        } else {
            log_.diagnostic("3D view: the sign \"" + *signTextOf(name) + "\" is drawn without its words: the font " +
                            std::string(kUiFontFile) + " cannot be read");
        }
    } else if (added) {
        const auto file = engine::resolveContentFile(contentDir_, engine::kTextureFiles, name);
        int w = 0, h = 0, channels = 0;
        const bool there = !file.problem && std::filesystem::is_regular_file(file.file);
        // The 4 asks for RGBA whatever the file holds, which is the layout makeTexture uploads;
        // `channels` receives the file's own count and is not used.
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
    // An empty drawable has no aspect ratio: the division by its height below would be by zero.
    if (drawable.width <= 0 || drawable.height <= 0) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    PassTimes& times = PassTimes::instance();
    times.mark("game step");
    RenderSnapshot& scene = scene_;
    snapshotForRender(world, scene);
    // The ghost and the ground go in after the snapshot is taken and before the meshes are
    // resolved, so that anything they add is part of the lists built below.
    if (ghost_) addGhostItems(*ghost_, scene);
    const Material ground{kGround, {0, 0, 0, 1}, {}};
    // An equal material already in the scene is shared, so this index need not be the last.
    const int groundMaterial = scene.materialIndex(ground);
    // The mesh index can be the enum value because the primitives head the snapshot's meshes. The
    // scale is the largest stretch, 2 * 1500 = 3000, matching the model matrix, and the final
    // false keeps the ground from casting a shadow.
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
    // The three lists run parallel to scene.meshes, so a batch's mesh number indexes them
    // directly. They are rebuilt each frame, as the snapshot's numbering may change.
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

    // One upload serves both passes: every batch names its instances by first and count within
    // this buffer. Replacing the whole store lets the driver hand out fresh memory instead of
    // waiting for the last frame's draws.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.instances.size() * sizeof(Instance)),
                 list_.instances.data(), GL_STREAM_DRAW);
    // Set afresh because drawView ends with the depth test off and other drawing may come between
    // frames. Depth writes must be on before the clears, as glClear leaves the depth buffer alone
    // while they are masked.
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
    // glClear runs no shader, so the veil is mixed into this colour here; the programs get it as
    // uVeil instead.
    const Color clear = veiled(kHorizon, veil_);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    times.mark("clear");
    drawView(scene, drawable);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Needs the instances uploaded and frameMeshes_ filled. It leaves the viewport at the map's size,
// so draw sets the window's afterwards.
void SceneRenderer::drawShadowMap() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // glClear obeys the scissor box, so it comes before the box is set; otherwise the outer ring
    // would keep old depths.
    glClear(GL_DEPTH_BUFFER_BIT);
    // The outermost ring of texels stays cleared: what lies beside the map reads it (see above).
    glEnable(GL_SCISSOR_TEST);
    // Of texels 0 to 1023 on each side, only 1 to 1022 can be written.
    glScissor(1, 1, kShadowMapSize - 2, kShadowMapSize - 2);
    glDepthFunc(GL_LESS);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the sun, more on faces steep to it, so that a
    // lit surface does not shadow itself through rounding.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadow_.id());
    glUniformMatrix4fv(shadow_.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(list_.lightViewProj));
    // Which winding counts as a front depends on the projection, so this pass and the view each
    // set their own.
    glFrontFace(list_.sunShowsClockwise ? GL_CW : GL_CCW);
    for (const Batch& b : list_.shadowCasters) {
        const GpuMesh& mesh = *frameMeshes_[static_cast<size_t>(b.mesh)];
        // A mirrored model turns its triangles' winding round, so culling would drop the fronts,
        // and an open mesh may show its back. Both are drawn with all their faces.
        cullBacks(mesh.closed() && !b.mirrored);
        mesh.draw(instances_, b.first, b.count);
    }
    cullBacks(false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A closed mesh's faces turned away from the light or the camera are hidden by its front, and
// left out: a software rasteriser would set up and shade them only to draw over them.
void SceneRenderer::cullBacks(bool on) {
    // culling_ mirrors OpenGL's own state, starting from its default of off. Code that switches
    // GL_CULL_FACE without going through here would make this test skip a call that is needed.
    if (on == culling_) return;
    on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    culling_ = on;
}

// Draws the batches in the order given, using the uniforms useLitProgram has already set for the
// frame and adding only what differs between materials.
void SceneRenderer::drawBatches(const std::vector<Batch>& batches, const RenderSnapshot& scene, bool asPoints,
                                bool mayCull) {
    // Null at first, so the first batch binds its program whatever was bound before; after that
    // only a change of program does.
    const GlProgram* current = nullptr;
    for (const Batch& b : batches) {
        const Material& m = scene.materials[static_cast<size_t>(b.material)];
        const unsigned texture = textureFor(m.texture);
        // A batch marked as shadowed still takes an unshadowed program when draw found no casters
        // and set the distance to 0, as no map was drawn that frame.
        const bool shadowed = b.shadowed && list_.shadowDistance > 0;
        // Points come first and ignore the texture. Otherwise the texture and the shadow choose
        // one of four: a material whose texture could not be read has white_ here, so it falls to
        // the untextured pair.
        const GlProgram& program = asPoints                        ? points_
                                   : texture != white_ && shadowed ? litTextured_
                                   : texture != white_             ? litTexturedUnshadowed_
                                   : shadowed                      ? lit_
                                                                   : litUnshadowed_;
        if (&program != current) glUseProgram(program.id());
        current = &program;
        // Uniforms belong to a program, so these are set for every batch, even when the program
        // has just changed.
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

// The values stay with the program after another is bound, so one call per program and frame is
// enough, before any batch is drawn with it.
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
    // Texture units: 0 for the batch's own texture, bound in drawBatches, and 1 for the shadow
    // map, bound in drawView.
    glUniform1i(program.uniform("uTexture"), 0);
    glUniform1i(program.uniform("uShadow"), 1);
    glUniform1f(program.uniform("uPixelsPerUnit"), pixelsPerUnit);
}

void SceneRenderer::drawView(const RenderSnapshot& scene, PixelSize drawable) {
    // How many pixels one unit covers at a distance of one. For 1080 rows and 60 degrees it is
    // 1080 / (2 * 0.577), about 935, so a unit-sized thing 100 units away is about 9 pixels high.
    const float pixelsPerUnit =
        static_cast<float>(drawable.height) / (2 * engine::tanHalfDegrees(scene.view.fieldOfView));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glDepthFunc(GL_LESS);
    for (const GlProgram* program : {&lit_, &litTextured_, &litUnshadowed_, &litTexturedUnshadowed_, &points_})
        useLitProgram(*program, pixelsPerUnit);
    glFrontFace(list_.viewShowsClockwise ? GL_CW : GL_CCW);
    drawBatches(list_.opaque, scene, false, true);
    if (!list_.points.empty()) {
        // Lets the vertex shader give each point its size; without it OpenGL uses one fixed size
        // for all.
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
    // Translucent surfaces are still tested against the opaque depths but write none, so one does
    // not cut away another behind it. They are drawn without culling, so their far sides show too.
    glDepthMask(GL_FALSE);
    drawBatches(list_.translucent, scene, false);
    PassTimes::instance().mark("translucent");
    // Depth writes go back on and the depth test off for whatever is drawn over the view next.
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
    // `right` and `up` are stretched to the view's edges, so forward + x * right + y * up is the
    // ray through screen point (x, y), each from -1 to 1. At 60 degrees and 16:9, `up` is 0.577
    // long and `right` 1.026.
    const Vec3 forward = r.rotate({0, 0, 1}), right = r.rotate({1, 0, 0}) * (tanHalf * aspect),
               up = r.rotate({0, 1, 0}) * tanHalf;
    const std::vector<ScreenPoint> corners = skyPolygon(forward, right, up);
    if (corners.empty()) return;  // looking down: the clear colour is the horizon's everywhere
    glUseProgram(sky_.id());
    // Hands the corners over as an array of vec2, so a ScreenPoint must be exactly two floats, x
    // first.
    glUniform2fv(sky_.uniform("uCorners"), static_cast<GLsizei>(corners.size()), &corners[0].x);
    glUniform3f(sky_.uniform("uForward"), forward.x, forward.y, forward.z);
    glUniform3f(sky_.uniform("uRight"), right.x, right.y, right.z);
    glUniform3f(sky_.uniform("uUp"), up.x, up.y, up.z);
    glUniform3f(sky_.uniform("uHorizon"), kHorizon.r, kHorizon.g, kHorizon.b);
    glUniform3f(sky_.uniform("uZenith"), kZenith.r, kZenith.g, kZenith.b);
    glUniform4f(sky_.uniform("uVeil"), veil_.r, veil_.g, veil_.b, veil_.a);
    // A fragment at the cleared depth of 1 would fail GL_LESS; with GL_LEQUAL it passes where
    // nothing was drawn and still fails behind anything nearer.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    // A fan fills the polygon properly only if the corners are convex and in order round it.
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(corners.size()));
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace br::app::render
