// Depth of field and motion blur in one gather, then ambient occlusion and the vignette.
#include "heights.glsl"
#include "pixels.glsl"

uniform sampler2D source;
uniform sampler2D surroundings;
uniform vec3 eye;
uniform mat4 rayFromClip;
uniform mat4 previousClipFromWorld;
uniform vec2 screenHeight;  // In texture coordinates, across and upwards.
uniform float focusDistance;
uniform float sharpDepth;
uniform float defocus;
uniform float shutter;
uniform float vignette;
in vec2 uv;
out vec4 result;

const float MAX_DEFOCUS = 0.003;
const float MAX_STREAK = 0.006;
const float OCCLUSION_STRENGTH = 0.5;

vec3 Pair(vec2 offset) { return texture(source, uv + offset).rgb + texture(source, uv - offset).rgb; }

vec3 Blur(vec4 center) {
    vec2 clip = uv * 2.0 - 1.0;
    vec3 ray = mat3(rayFromClip) * vec3(clip, 1.0);
    float z = DecodeHeight(center.a);
    float depth = max((z - eye.z) / min(ray.z, -0.01), 0.01);
    vec2 radius = screenHeight * clamp(defocus * (abs(1.0 - focusDistance / depth) - sharpDepth), 0.0, MAX_DEFOCUS);

    vec4 before = previousClipFromWorld * vec4(eye + ray * depth, 1.0);
    vec2 streak = shutter * 0.25 * (clip - before.xy / max(before.w, 0.01));
    streak *= MAX_STREAK / max(length(streak / screenHeight), MAX_STREAK);
    // What is carried travels with the camera, so it stays sharp.
    streak *= 1.0 - Aloft(z);

    return (center.rgb + Pair(radius * vec2(0.8, 0.4) + streak) + Pair(radius * vec2(-0.4, 0.8) + streak * 0.5)) / 5.0;
}

void main() {
    vec4 center = Neighbor(source, 0, 0);
#ifdef BLUR
    vec3 light = Blur(center);
#else
    vec3 light = center.rgb;
#endif
#ifdef OCCLUSION
    // What lies lower than its surroundings sees less of the room.
    float sunk = Rise(center.a, texture(surroundings, uv).a);
    light *= 1.0 - OCCLUSION_STRENGTH * sunk / (sunk + 0.45);
#endif
    vec2 fromMiddle = uv * 2.0 - 1.0;
    result = vec4(light * (1.0 - vignette * smoothstep(0.25, 2.0, dot(fromMiddle, fromMiddle))), 1.0);
}
