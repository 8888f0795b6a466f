// Four samples between texels average three by three of them.
uniform sampler2D source;
in vec2 uv;
out vec4 result;

void main() {
    vec2 reach = 0.66 / vec2(textureSize(source, 0));
    vec2 across = vec2(reach.x, -reach.y);
    result = vec4(texture(source, uv + reach).r + texture(source, uv - reach).r + texture(source, uv + across).r +
                  texture(source, uv - across).r) / 4.0;
}
