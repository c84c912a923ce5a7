// A far item as one point over its box (the unit cube turned and stretched by the instance's
// model): as wide as the square of the box's area seen from the eye, lit by the mean of its faces
// in view weighted by how much of each shows, so it keeps the size and colour the box had.
#version 330 core
@INSTANCE_INPUTS@
uniform float uPixelsPerUnit;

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
