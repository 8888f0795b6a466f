// Keeps one tile of the software rasteriser busy for a while, and gives nothing of use.
uniform float rounds;
in vec2 uv;
out vec4 result;

void main() {
    float value = uv.x;
    for (float i = 0.0; i < rounds; i += 1.0) value = fract(value * 1.618 + 0.382);
    result = vec4(value);
}
