// One direction of a Gaussian blur of the alpha channel.
uniform sampler2D source;
uniform vec2 reach;
in vec2 uv;
out vec4 result;

float Pair(float share) { return texture(source, uv + share * reach).a + texture(source, uv - share * reach).a; }

void main() { result = vec4(0.27 * Pair(0.15) + 0.17 * Pair(0.45) + 0.06 * Pair(0.8)); }
