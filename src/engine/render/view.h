#pragma once

#include "engine/world/world.h"

class Program;

// The camera and the light of one frame, in the forms that the passes need.
struct View {
    View(const World& world, glm::ivec2 size);

    // Sets the uniforms of heights.glsl.
    void DescribeHeights(Program& program) const;

    // Where the ray through a point of the screen (-1 to 1 each way) meets the ground, at most `maxDistance` away.
    glm::vec3 GroundPoint(glm::vec2 clipPoint, float maxDistance) const;

    Camera camera;
    Lighting lighting;
    glm::ivec2 size;
    glm::mat4 clipFromWorld;
    // Takes (x, y, 1) of a point of the screen to the ray through it, one unit deep.
    glm::mat3 rayFromClip;
    // On the ground at the middle of the screen.
    float pixelsPerUnit;
};
