// Subpixel morphological anti-aliasing, first pass: red marks an edge on a pixel's left, green one beneath it.
#include "pixels.glsl"

uniform sampler2D source;
out vec4 result;

const float THRESHOLD = 0.1;
const float CONTRAST_RATIO = 2.0;

float Luma(int x, int y) { return dot(Neighbor(source, x, y).rgb, vec3(0.2126, 0.7152, 0.0722)); }

void main() {
    float own = Luma(0, 0);
    vec2 behind = abs(own - vec2(Luma(-1, 0), Luma(0, -1)));
    vec2 ahead = abs(own - vec2(Luma(1, 0), Luma(0, 1)));
    // The eye misses an edge that runs beside a much stronger one.
    vec2 strongest = max(behind, ahead);
    vec2 edges = step(max(THRESHOLD, max(strongest.x, strongest.y) / CONTRAST_RATIO), behind);
    if (edges == vec2(0.0)) discard;
    result = vec4(edges, 0.0, 0.0);
}
