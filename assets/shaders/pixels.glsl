// A texel beside this pixel, in a texture of the viewport's size. Much cheaper on the processor than a filtered sample.
vec4 Neighbor(sampler2D image, int x, int y) {
    return texelFetch(image, clamp(ivec2(gl_FragCoord.xy) + ivec2(x, y), ivec2(0), textureSize(image, 0) - 1), 0);
}
