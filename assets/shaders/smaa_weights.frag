// Subpixel morphological anti-aliasing, second pass: follows each edge to its ends, rebuilds the line of which it is a
// step, and works out the area that the line cuts from the pixels on either side.
//
// Red and green are what this pixel takes from the one beneath and gives to it; blue and alpha the same to the left.
uniform sampler2D edges;
in vec2 uv;
out vec4 result;

const int MAX_STEPS = 4;

vec2 Edges(float x, float y) { return texture(edges, uv + vec2(x, y) / vec2(textureSize(edges, 0))).rg; }

// How many pixels the edges go on to the left, right, down and up. A sample between two pixels, nearer to the first,
// reads both at once.
vec4 RunLengths(vec2 own) {
    vec4 going = own.ggrr;
    vec4 lengths = vec4(0.0);
    for (int i = 0; i < MAX_STEPS && going != vec4(0.0); ++i) {
        float away = 1.25 + 2.0 * float(i);
        vec4 pair = vec4(Edges(-away, 0.0).g, Edges(away, 0.0).g, Edges(0.0, -away).r, Edges(0.0, away).r);
        lengths += going * step(0.5, pair);
        going *= step(0.9, pair);
        lengths += going;
    }
    return lengths;
}

// The line's height at an end of the run, from the edges that cross there: read as 0.75 on this side, 0.25 on the other.
vec2 EndHeights(vec2 crossing) { return 0.5 * step(0.5, crossing) - 0.5 * step(0.1, mod(crossing + 0.05, 0.75)); }

// The line goes from each end's height to nothing in the middle of the run.
vec2 Areas(vec2 lengths, vec2 heights) {
    float middle = (lengths.x + lengths.y + 1.0) / 2.0;
    vec2 from = max(middle - lengths, 0.0);
    vec2 to = max(from - 1.0, 0.0);
    vec2 areas = heights * (from * from - to * to) / (2.0 * middle);
    return vec2(dot(max(areas, 0.0), vec2(1.0)), dot(max(-areas, 0.0), vec2(1.0)));
}

void main() {
    vec2 own = step(0.5, Edges(0.0, 0.0));
    vec4 run = RunLengths(own);
    result.rg = own.g * Areas(run.xy, EndHeights(vec2(Edges(-run.x, -0.25).r, Edges(run.y + 1.0, -0.25).r)));
    result.ba = own.r * Areas(run.zw, EndHeights(vec2(Edges(-0.25, -run.z).g, Edges(-0.25, run.w + 1.0).g)));
}
