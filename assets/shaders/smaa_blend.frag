// Subpixel morphological anti-aliasing, last pass: mixes each pixel with its neighbours along the stronger axis.
#include "pixels.glsl"

uniform sampler2D source;
uniform sampler2D weights;
out vec4 result;

void main() {
    vec2 behind = Neighbor(weights, 0, 0).br;
    vec2 ahead = vec2(Neighbor(weights, 1, 0).a, Neighbor(weights, 0, 1).g);
    ivec2 axis = max(behind.x, ahead.x) > max(behind.y, ahead.y) ? ivec2(1, 0) : ivec2(0, 1);
    float back = dot(behind, vec2(axis));
    float forth = dot(ahead, vec2(axis));
    vec4 own = Neighbor(source, 0, 0);
    vec4 pull = back * back * (Neighbor(source, -axis.x, -axis.y) - own) +
                forth * forth * (Neighbor(source, axis.x, axis.y) - own);
    result = own + pull / max(back + forth, 0.001);
}
