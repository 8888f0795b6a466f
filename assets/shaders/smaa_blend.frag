// Subpixel morphological anti-aliasing, last pass: mixes each pixel with its neighbours along the stronger axis.
uniform sampler2D source;
uniform sampler2D weights;
in vec2 uv;
out vec4 result;

void main() {
    vec2 pixel = 1.0 / vec2(textureSize(source, 0));
    vec2 behind = texture(weights, uv).br;
    vec2 ahead = vec2(texture(weights, uv + vec2(pixel.x, 0.0)).a, texture(weights, uv + vec2(0.0, pixel.y)).g);
    vec2 axis = max(behind.x, ahead.x) > max(behind.y, ahead.y) ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    float back = dot(behind, axis);
    float forth = dot(ahead, axis);
    result = mix(texture(source, uv - back * axis * pixel), texture(source, uv + forth * axis * pixel),
                 forth / max(back + forth, 0.001));
}
