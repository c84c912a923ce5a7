// Draws a world's 3D view in the draw phase of a frame: a snapshot of what is to be drawn, a draw
// list built from it, then a shadow map from the sun and the view itself, lit by the sun and the
// sky's ambient light, hazed with distance towards the horizon, under a sky gradient. Meshes of
// models and textures are read from the content folder the first time a frame asks for them; one
// that cannot be read is said once and drawn as a plain box or untextured.
#pragma once

#include <optional>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/draw_list.h"
#include "render/ghost_items.h"
#include "render/gl_program.h"
#include "render/gpu_mesh.h"
#include "render/point_stand_ins.h"
#include "render/pixel_size.h"
#include "engine/world.h"
#include "platform/device_log.h"

namespace br::app::render {

// The square shadow map's side in texels.
inline constexpr int kShadowMapSize = 1024;

class SceneRenderer {
public:
    // Needs the window's OpenGL context to be current; throws when its shaders do not build.
    SceneRenderer(std::filesystem::path contentDir, IDeviceLog& log);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `veil` is a colour laid over the whole view at its alpha, as a panel covering the window
    // would be: mixed in by the view's own shaders it costs nothing, where a software rasteriser
    // pays for blending a window-sized panel over the finished view pixel by pixel.
    void draw(const engine::World& world, PixelSize drawable, Color veil = {0, 0, 0, 0});
    // A ghost bus drawn with the next frames, until it is set again or taken away (unset).
    void setGhost(std::optional<GhostDraw> ghost) { ghost_ = ghost; }

private:
    std::optional<GhostDraw> ghost_;
    const GpuMesh& meshFor(const MeshSource& source);
    unsigned textureFor(const std::string& name);
    void drawShadowMap();
    void drawView(const RenderSnapshot& scene, PixelSize drawable);
    // The view's uniforms on `program` (a lit one or the far points'), left bound.
    void useLitProgram(const GlProgram& program, float pixelsPerUnit);
    // With `mayCull`, closed meshes are drawn without their faces turned away from the camera.
    void drawBatches(const std::vector<Batch>& batches, const RenderSnapshot& scene, bool asPoints,
                     bool mayCull = false);
    void cullBacks(bool on);
    void drawSky(const RenderSnapshot& scene, float aspect);

    std::filesystem::path contentDir_;
    IDeviceLog& log_;
    GlProgram lit_, litTextured_, litUnshadowed_, litTexturedUnshadowed_, points_, shadow_, sky_;
    std::vector<std::unique_ptr<GpuMesh>> primitives_;
    std::unique_ptr<PointStandIns> pointStandIns_;
    std::map<std::string, std::unique_ptr<GpuMesh>> models_;  // null: could not be read
    std::map<std::string, unsigned> textures_;                // 0: could not be read
    unsigned white_ = 0, instances_ = 0, skyVao_ = 0;
    unsigned shadowMap_ = 0, shadowFramebuffer_ = 0;
    bool culling_ = false;  // GL_CULL_FACE, off between passes
    RenderSnapshot scene_;  // this frame's, its storage kept
    DrawList list_;
    Color veil_{0, 0, 0, 0};
    std::vector<const GpuMesh*> frameMeshes_;
    std::vector<float> meshRadius_;
    std::vector<MeshBox> meshBoxes_;
};

}  // namespace br::app::render
