#include "heights.glsl"
#include "instance.glsl"

uniform vec3 towardsLamp;
uniform vec2 textureScale;
uniform mat4 shadowFromWorld;

out vec2 picturePoint;
out vec3 world;
out float vertexHeight;
out vec2 shading;  // How squarely the lamp shines on the surface, and 1 where the surface is bare.
out vec2 reliefPoint;
out vec2 shadowPoint;
flat out vec2 lampOverRelief;  // The way to the lamp along the relief map's axes.
flat out float opacity;

void main() {
    world = vec4(position, 1.0) * modelRows;
    gl_Position = clipFromWorld * vec4(world, 1.0);
    picturePoint = ImagePoint(pictureRect, textureScale);
    vertexHeight = EncodeHeight(world.z);
    opacity = alpha;

    mat3 axes = transpose(mat3(modelRows));
    mat3 turn = mat3(normalize(axes[0]), normalize(axes[1]), normalize(axes[2]));
    vec3 lamp = towardsLamp * turn;
    shading = vec2(dot(normal, lamp) / towardsLamp.z, uv == vec2(0.0) ? 1.0 : 0.0);
    lampOverRelief = -lamp.xy;
    reliefPoint = ImagePoint(atlasRect, vec2(1.0));
    shadowPoint = (shadowFromWorld * vec4(world, 1.0)).xy * 0.5 + 0.5;
}
