// Every surface of the scene. The light is scaled so that a level face in full light shows its picture's own colours.
//
// FINE adds shadows, sheen and sharper pictures, which the lowest quality level does without.
#include "heights.glsl"

uniform sampler2D picture;
uniform sampler2D relief;
uniform sampler2D shadowMap;
uniform vec3 color;
uniform vec3 bareColor;
uniform vec3 emission;
uniform float gloss;
uniform vec3 eye;
uniform vec3 towardsLamp;

in vec2 picturePoint;
in vec3 world;
in float vertexHeight;
in vec2 shading;
in vec2 reliefPoint;
in vec2 shadowPoint;
flat in vec2 lampOverRelief;
flat in float opacity;
out vec4 result;

const vec3 AMBIENT = vec3(0.57, 0.55, 0.56);
const vec3 LAMP_COLOR = vec3(1.0, 0.93, 0.82);

// These are measured in the relief map's range, which is RELIEF_RANGE texels.
const float RELIEF_RANGE = 8.0;
const float SEAM_WIDTH = 0.03;
const float SHOULDER_WIDTH = 0.42;
const float GLOW_WIDTH = 0.9;

float Saturate(float value) { return clamp(value, 0.0, 1.0); }

#ifdef FINE
vec4 Sample(sampler2D image, vec2 point) { return texture(image, point, -0.4); }

float Height() { return EncodeHeight(world.z); }

// The broad reflection of the lamp in a level face.
float Sheen() {
    float mirrored = Saturate(dot(normalize(world - eye) * vec3(1.0, 1.0, -1.0), towardsLamp));
    mirrored *= mirrored;
    mirrored *= mirrored;
    return gloss * mirrored * mirrored;
}

float Shadow() {
    vec4 casters = texture(shadowMap, shadowPoint);
    float aloft = Aloft(world.z);
    float cover = Rise(Height(), mix(casters.r, casters.g, aloft));
    return max(Saturate(1.45 * cover / (cover + 0.7)), casters.a * (1.0 - aloft));
}

// The layers of pressed paper that show in a cut side.
float Plies() {
    vec3 at = world / reliefHeight;
    vec2 wander = abs(fract(at.xy * vec2(1.3, 1.7)) - 0.5);
    return 0.9 + 0.4 * abs(fract(4.0 * at.z + 3.0 * wander.x * wander.y) - 0.5);
}
#else
vec4 Sample(sampler2D image, vec2 point) { return texture(image, point); }
float Height() { return vertexHeight; }
float Sheen() { return 0.0; }
float Shadow() { return 0.0; }
float Plies() { return 1.0; }
#endif

#ifdef RELIEF
// Rounds the print towards its cut edge. No feature gets thinner than about a pixel, so seams neither flicker nor
// vanish with distance.
struct Edge {
    vec4 relief;
    float inside;  // From -1 outside to 1 inside, 0 on the outline.
    float pixel;   // The size of a pixel, in the same measure.
};

Edge FindEdge() {
    Edge edge;
    edge.relief = Sample(relief, reliefPoint);
    edge.inside = edge.relief.b * 2.0 - 1.0;
    edge.pixel = min(length(dFdx(reliefPoint)) * float(textureSize(relief, 0).x) / RELIEF_RANGE, 1.0);
    return edge;
}

vec3 Emboss(vec3 print, Edge found, out float highlight, out float glow) {
    vec4 edge = found.relief;
    float inside = found.inside;
    float pixel = found.pixel;
    float seam = Saturate((SEAM_WIDTH + 0.7 * pixel - inside) / (1.2 * pixel + 0.02));
    float slope = Saturate(1.0 - inside / min(SHOULDER_WIDTH + pixel, 1.0));
    float facing = dot(edge.rg * 2.0 - 1.0, lampOverRelief) * slope * slope;
    float nearness = 1.0 - 0.55 * pixel;
    highlight = Saturate(facing) * (1.0 - seam) * 0.75 * nearness;
    glow = 0.16 + 0.84 * Saturate(1.3 - inside / min(0.3 + 1.5 * pixel, GLOW_WIDTH));
    return print * (0.975 + 0.05 * edge.a + 0.75 * facing) * (1.0 - 0.72 * nearness * seam);
}
#endif

void main() {
#ifdef RELIEF
    Edge edge = FindEdge();
#ifdef CUT_OUT
    // A little beyond the outline, so that neighbours leave no pinholes. Before anything else is sampled, since a
    // software renderer skips the rest for a block of pixels that are all cut away.
    if (edge.inside < -0.06 - 0.25 * edge.pixel) discard;
#endif
#endif
    float lamp = max(shading.x, 0.0) * (1.0 - Shadow());
    vec3 surface = Sample(picture, picturePoint).rgb * color;
    float shine = Sheen();
#ifdef RELIEF
    float highlight, glow;
    surface = Emboss(surface, edge, highlight, glow);
    shine += highlight;
#ifndef CUT_OUT
    float bare = step(0.5, shading.y);
    surface = mix(surface, bareColor * Plies(), bare);
    shine *= 1.0 - bare;
    glow = max(glow, bare);
#endif
#endif
    vec3 lit = surface * mix(AMBIENT, vec3(1.0), lamp);
    lit += (1.0 - lit) * LAMP_COLOR * (shine * lamp);
#ifdef RELIEF
    lit = mix(lit, emission, glow * step(0.01, dot(emission, emission)));
#else
    lit += emission;
#endif

#ifdef TRANSLUCENT
    result = vec4(lit, opacity);
#else
    result = vec4(lit, Height());
#endif
}
