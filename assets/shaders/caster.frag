#include "heights.glsl"

uniform sampler2D relief;
in float height;
in vec2 reliefPoint;
out vec4 result;

void main() {
    result = vec4(EncodeHeight(height));
#ifdef CUT_OUT
    result *= step(0.5, texture(relief, reliefPoint).b);
#endif
}
