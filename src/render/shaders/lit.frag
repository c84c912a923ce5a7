// Built with TEXTURED defined for textured materials and without it for the rest: a software
// rasteriser runs both sides of a branch for the fragments it shades together, so an untextured
// surface paid for a mipmapped texture read it never used. SHADOWED likewise: a surface wholly
// beyond the shadows' reach or beside the sun's box is drawn by a build without the look-ups.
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
    // Beside the map's square its edge (kept at depth 1) leaves the fragment lit; beyond its far side
    // nothing was drawn to shadow it.
    // Percentage-closer filtering: two looks half a texel either way along a diagonal, each itself
    // a bilinear blend of four depth tests, so a shadow's edge fades over two texels or so instead
    // of stepping along them. A filter that skipped looks where some agreed would jump where they
    // stop agreeing, drawing the steps it is there to hide; four looks cost llvmpipe twice as much.
#ifdef SHADOWED
    if (sun > 0.0 && depth < uShadowDistance && vShadowAt.z < 1.0) {
        vec3 apart = vec3(0.5 * uShadowMapTexel, 0.5 * uShadowMapTexel, 0.0);
        sun *= 0.5 * (texture(uShadow, vShadowAt - apart) + texture(uShadow, vShadowAt + apart));
    }
#endif
    vec3 colour = base.rgb * (uAmbient + uSunLight * sun) + uEmissive;
    float haze = clamp((depth - uHazeStart) / uHazeDepth, 0.0, 1.0);
    // Clamped first, as the window would store it, so a glow past white dims as the UI's panel
    // would dim it.
    fragColor = vec4(mix(clamp(mix(colour, uHaze, haze), 0.0, 1.0), uVeil.rgb, uVeil.a), base.a);
}
