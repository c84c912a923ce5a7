#version 330 core
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec4 uVeil;
out vec4 fragColor;
void main() {
    float up = normalize(vDirection).y;
    fragColor = vec4(mix(mix(uHorizon, uZenith, smoothstep(0.0, 0.6, up)), uVeil.rgb, uVeil.a), 1.0);
}
