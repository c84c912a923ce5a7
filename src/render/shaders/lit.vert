// The sun's light is worked out per vertex (the game's meshes are flat-faced). Haze and the reach
// of shadows go by the fragment's depth along the view, which the rasteriser hands every fragment
// as 1 / gl_FragCoord.w: exact on a ground box a few kilometres wide, with no distance to carry or
// work out per fragment, where a software rasteriser spends most of a frame.
#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
@INSTANCE_INPUTS@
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
