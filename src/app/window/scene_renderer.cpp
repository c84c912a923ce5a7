/*
 * Draws a scene snapshot with one shader program and one unit cube, stretched and placed by a
 * model matrix for the ground and each box. The constructor builds the GL objects, and draw then
 * clears, paints the ground and solid boxes, and blends the translucent ones on top. Construction,
 * drawing and destruction all need the same GL context to be current.
 */
#include "app/window/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace br::app::window {

namespace {

// The inverse transpose keeps normals perpendicular to their faces when a box is scaled unevenly.
// It also changes their length, so the fragment shader normalizes them.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(uModel))) * aNormal;
    gl_Position = uViewProj * world;
}
)";

// Faces turned from the light keep 0.55 of their colour and those facing it reach 1.0. Haze starts
// 150 from the eye, is half at 450 and hides everything behind the sky colour from 750, so the
// ground's edge, 1500 from the origin, is not seen from near the middle. A grid line falls where x
// or z is a multiple of 10: at x = 10 the distance to the line is 0, at x = 5 it is greatest.
const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEye;
uniform vec3 uSky;
uniform int uGround;
out vec4 fragColor;
void main() {
    vec3 base = uColor.rgb;
    if (uGround == 1) {
        // Lines every 10 m, about a pixel wide at any distance, fading out far away against moire.
        vec2 coord = vWorld.xz / 10.0;
        vec2 cell = abs(fract(coord - 0.5) - 0.5) / fwidth(coord);
        float line = 1.0 - min(min(cell.x, cell.y), 1.0);
        float fade = 1.0 - clamp(distance(vWorld, uEye) / 250.0, 0.0, 1.0);
        base = mix(base, base * 0.72, line * fade);
    }
    vec3 light = normalize(vec3(0.35, 1.0, -0.45));
    float diffuse = max(dot(normalize(vNormal), light), 0.0);
    vec3 lit = base * (0.55 + 0.45 * diffuse);
    float haze = clamp((distance(vWorld, uEye) - 150.0) / 600.0, 0.0, 1.0);
    fragColor = vec4(mix(lit, uSky, haze), uColor.a);
}
)";

// A unit cube centred on the origin, six faces of two triangles: position, normal.
std::vector<float> cubeVertices() {
    std::vector<float> v;
    const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : faces) {
        // Two axes across the face.
        const float u[3] = {n[1] != 0 || n[2] != 0 ? 1.0f : 0.0f, n[0] != 0 ? 1.0f : 0.0f, 0};
        // The cross product of the normal and u gives the second axis: for the +X face u is (0, 1,
        // 0) and w is (0, 0, 1), so corner (1, -1) becomes (0.5, 0.5, -0.5).
        const float w[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            for (int i = 0; i < 3; ++i) v.push_back(0.5f * n[i] + 0.5f * c[0] * u[i] + 0.5f * c[1] * w[i]);
            for (int i = 0; i < 3; ++i) v.push_back(n[i]);
        }
    }
    return v;
}

// Returns a shader the caller must delete, or throws with the driver's log, cut to fit 1024 bytes.
unsigned compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("3D view shader does not compile: ") + log);
    }
    return shader;
}

constexpr float kGroundHalfSize = 1500;
// Six faces of six vertices; it must match what cubeVertices produces, since draw passes it as the
// vertex count.
constexpr int kCubeVertexCount = 36;

}  // namespace

SceneRenderer::SceneRenderer() {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here and live on until the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("3D view shader does not link");
    // Uniform locations exist only once the program has linked, so they are looked up after the
    // check.
    modelAt_ = glGetUniformLocation(program_, "uModel");
    viewProjAt_ = glGetUniformLocation(program_, "uViewProj");
    colorAt_ = glGetUniformLocation(program_, "uColor");
    eyeAt_ = glGetUniformLocation(program_, "uEye");
    groundAt_ = glGetUniformLocation(program_, "uGround");
    skyAt_ = glGetUniformLocation(program_, "uSky");

    const std::vector<float> vertices = cubeVertices();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // Each vertex is six floats, 24 bytes: position at byte 0, normal at byte 12. Attributes 0 and
    // 1 match the locations in the vertex shader, and the vertex array remembers this layout for
    // draw.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    const auto* normalOffset = reinterpret_cast<void*>(3 * sizeof(float));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), normalOffset);
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void SceneRenderer::draw(const SceneSnapshot& scene, PixelSize drawable) {
    glViewport(0, 0, drawable.width, drawable.height);
    glClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A minimised window can have no height, which would divide by zero in the aspect.
    if (drawable.width <= 0 || drawable.height <= 0) return;

    const float aspect = static_cast<float>(drawable.width) / static_cast<float>(drawable.height);
    const Mat4 viewProj = perspective(kFieldOfViewDegrees, aspect, 0.3f, 3000.0f) *
                          viewFromPose(scene.view.position, scene.view.rotation);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjAt_, 1, GL_FALSE, viewProj.data());
    glUniform3f(eyeAt_, scene.view.position.x, scene.view.position.y, scene.view.position.z);
    glUniform3f(skyAt_, kSkyColor.r, kSkyColor.g, kSkyColor.b);
    glBindVertexArray(vao_);
    // The state is set on every call, so drawing does not depend on what other GL code left
    // behind.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // the scene's axes are left-handed; drawing both faces sidesteps winding
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // Relies on the program and vertex array bound above, and on uGround set by the caller.
    auto drawBox = [&](const Mat4& model, Color c) {
        glUniformMatrix4fv(modelAt_, 1, GL_FALSE, model.data());
        glUniform4f(colorAt_, c.r, c.g, c.b, c.a);
        glDrawArrays(GL_TRIANGLES, 0, kCubeVertexCount);
    };

    // The ground: a thin slab whose top face is at y = 0.
    glUniform1i(groundAt_, 1);
    // Centred at y = -0.05 and 0.1 thick, the slab spans -0.1 to 0; it is 3000 on each side.
    drawBox(modelFromPose({0, -0.05f, 0}, {}, {2 * kGroundHalfSize, 0.1f, 2 * kGroundHalfSize}),
            {0.42f, 0.52f, 0.38f, 1});
    glUniform1i(groundAt_, 0);

    // The pointers refer into scene.boxes, which stays unchanged for the whole call.
    std::vector<const DrawBox*> translucent;
    for (const auto& b : scene.boxes) {
        if (b.color.a < 1)
            translucent.push_back(&b);
        else
            drawBox(b.model, b.color);
    }
    // Translucent volumes after everything solid, farthest first, without hiding each other.
    const Vec3 eye = scene.view.position;
    // Blending depends on order, so distance from the eye to each centre decides it. A stable sort
    // keeps boxes at equal distance in snapshot order.
    std::stable_sort(translucent.begin(), translucent.end(), [&](const DrawBox* a, const DrawBox* b) {
        return (a->centre - eye).length() > (b->centre - eye).length();
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so solid boxes hide translucent ones behind them.
    glDepthMask(GL_FALSE);
    for (const DrawBox* b : translucent) drawBox(b->model, b->color);
    // glClear obeys this mask too, so leaving it off would keep the next frame from clearing its
    // depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace br::app::window
