// What both vertex shaders of the 3D view read and hand on: the instance's model columns at 3..6
// and its texture offset at 7, as GpuMesh lays them out, the view's and the sun's uniforms, and
// the sun's light and the shadow map's place for the fragment shader.
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aOffset;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uEye;
uniform vec3 uTowardsSun;
uniform float uShadowTexel;
out vec2 vUv;
out vec3 vShadowAt;
out float vSun;
// Where a point of the world falls in the shadow map, and its depth there less the bias that keeps
// a surface from shadowing itself. The sun's projection is orthographic (w is 1), so this is
// exact when interpolated and leaves the fragment no division.
vec3 shadowAt(vec4 world) { return (uLightViewProj * world).xyz * 0.5 + vec3(0.5, 0.5, 0.5 - 0.0015); }
