#pragma once

#include "board/alpha_fade.h"
#include "engine/world/node.h"

// Lets a node bob.
class MarkerMotion : public Component {
public:
    explicit MarkerMotion(Node& node) : node(node), startPos(node.LocalPosition()) {}

private:
    void Update() override;

    Node& node;
    glm::vec3 startPos;
};

// The pointer on the table around which pieces are gathered. It fades in by itself.
class SortMarker {
public:
    SortMarker(Node& parent, glm::vec3 tablePoint, const Visual& look);

    // It holds still while the model that shows it bobs.
    const Node& Anchor() const { return anchor; }

    void FadeOut();
    bool IsGone() const;

private:
    Node anchor;
    Node model{"model", &anchor};
    AlphaFade fade{anchor};
    MarkerMotion motion{model};
    std::optional<double> goneTime;
};
