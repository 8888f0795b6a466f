#pragma once

#include "engine/core/component.h"

class Node;

// Fades a node with all its parts. The newest fade takes over from any that is still running.
class AlphaFade : public Component {
public:
    explicit AlphaFade(Node& node) : node(node) {}

    void Fade(float startAlpha, float endAlpha, double duration);
    void Fade(float endAlpha, double duration) { Fade(curAlpha, endAlpha, duration); }

private:
    Task Run(float startAlpha, float endAlpha, double duration);
    void Apply(Node& part);

    Node& node;
    float curAlpha = 1;
};
