// One direction of a Gaussian blur of the alpha channel.
uniform sampler2D source;
uniform vec2 reach;
in vec2 uv;
out vec4 result;

float Pair(float share) { return texture(source, uv + share * reach).a + texture(source, uv - share * reach).a; }

void main() { result = vec4(0.21 * Pair(0.125) + 0.16 * Pair(0.375) + 0.09 * Pair(0.625) + 0.04 * Pair(0.875)); }
