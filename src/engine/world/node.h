#pragma once

#include <QString>
#include <cstdint>
#include <list>
#include <memory>

#include "engine/world/mesh.h"

struct Material;

// What a node shows. Nodes that share a mesh and a material are drawn together, and differ only in the rest.
struct Visual {
    std::shared_ptr<const Mesh> mesh;  // Without one, the node shows nothing of its own.
    std::shared_ptr<const Material> material;
    TextureRect pictureRect;  // This node's share of the material's texture.
    TextureRect atlasRect;    // Its share of the texture that cuts out its outline.
    float lift = 0;           // The mesh is drawn this far up the node's own z axis.
    float alpha = 1;

    bool operator==(const Visual&) const = default;
};

// A place in the scene's hierarchy. A parent does not own its children: a node that is destroyed leaves its parent,
// and its children are left without one.
class Node {
public:
    explicit Node(QString name = {}, Node* parent = nullptr);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const QString& Name() const { return name; }

    Node* Parent() const { return parent; }
    const std::list<Node*>& Children() const { return children; }
    // Makes this the last child of `newParent`, with the same local transform.
    void SetParent(Node* newParent);

    // An inactive node is hidden with all its descendants.
    bool IsActive() const { return active; }
    void SetActive(bool on);

    glm::vec3 LocalPosition() const { return position; }
    void SetLocalPosition(glm::vec3 value);
    // Euler angles; see `EulerRotation`.
    glm::vec3 LocalRotation() const { return rotation; }
    void SetLocalRotation(glm::vec3 degrees);
    glm::vec3 LocalScale() const { return scale; }
    void SetLocalScale(glm::vec3 value);

    // In world space.
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 value);

    const glm::mat4& LocalToWorld() const;
    const glm::mat4& WorldToLocal() const;

    const Visual& GetVisual() const { return visual; }
    void SetVisual(Visual value);

    // Rises whenever this node or a shown descendant changes.
    std::uint64_t Revision() const { return revision; }

    // Calls `visit` for this node and its descendants, depth first, leaving out those that are hidden.
    template <typename Visit>
    void ForEachActive(Visit&& visit) const {
        if (!active) return;
        visit(*this);
        for (const Node* child : children) child->ForEachActive(visit);
    }

private:
    void SetTransformPart(glm::vec3& part, glm::vec3 value);
    void ForgetMatrices();
    void MarkChanged();

    // What moving a node reads and writes comes first, within a cache line or two; the matrices follow.
    Node* parent = nullptr;
    std::uint64_t revision = 0;
    std::list<Node*> children;
    glm::vec3 position{0};
    bool active = true;
    // A node keeps its matrices until it or a parent moves. A child keeps them only while its parent keeps its own.
    mutable bool knowsLocalToWorld = false;
    mutable bool knowsWorldToLocal = false;
    glm::vec3 rotation{0};
    glm::vec3 scale{1};
    mutable glm::mat4 localToWorld{1};
    mutable glm::mat4 worldToLocal{1};
    std::list<Node*>::iterator placeAmongSiblings;
    QString name;
    Visual visual;
};
