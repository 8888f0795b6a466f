// Red is the height of what lies low, green the height of anything, and alpha marks what is aloft.
#include "heights.glsl"

uniform sampler2D relief;
in float height;
in vec2 reliefPoint;
out vec4 result;

void main() {
    float aloft = Aloft(height);
    result = vec4(EncodeHeight(height) * vec2(1.0 - aloft, 1.0), 0.0, aloft);
#ifdef CUT_OUT
    result *= step(0.5, texture(relief, reliefPoint).b);
#endif
}
