// The window's part above the horizon (a fan of up to five corners), at the far plane, so it
// fills only what nothing else covered.
#version 330 core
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
