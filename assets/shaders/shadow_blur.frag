// Softens the casters' heights a little, and puts the much softer shadow of what is aloft beside them.
uniform sampler2D source;
uniform sampler2D aloft;
in vec2 uv;
out vec4 result;

vec2 Pair(vec2 offset) { return texture(source, uv + offset).rg + texture(source, uv - offset).rg; }

void main() {
    // Four samples between texels average three by three of them.
    vec2 reach = 0.66 / vec2(textureSize(source, 0));
    result = vec4((Pair(reach) + Pair(vec2(reach.x, -reach.y))) / 4.0, 0.0, texture(aloft, uv).a);
}
