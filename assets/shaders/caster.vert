#include "heights.glsl"
#include "instance.glsl"

out float height;
out vec2 reliefPoint;

void main() {
    vec3 world = vec4(position, 1.0) * modelRows;
    height = world.z;
    reliefPoint = ImagePoint(atlasRect, vec2(1.0));
    gl_Position = clipFromWorld * vec4(world, 1.0);
}
