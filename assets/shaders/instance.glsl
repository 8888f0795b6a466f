// For the vertex shaders that draw meshes: the attributes of Vertex and of Instance.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in mat3x4 modelRows;
layout(location = 6) in vec4 pictureRect;
layout(location = 7) in vec4 atlasRect;
layout(location = 8) in float alpha;

uniform mat4 clipFromWorld;

// Images are stored from their top row down.
vec2 ImagePoint(vec4 rect, vec2 scale) { return vec2(0.0, 1.0) + vec2(1.0, -1.0) * (rect.xy + rect.zw * uv) * scale; }
