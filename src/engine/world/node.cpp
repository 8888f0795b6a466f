/*
 * Keeps a tree of nodes whose world matrices are worked out when asked for and cached until a
 * transform or a parent changes. Changes are counted in revisions, which rise from the changed
 * node up through its active ancestors.
 */
#include "engine/world/node.h"

#include <glm/gtc/matrix_inverse.hpp>

Node::Node(QString name, Node* parent) : name(std::move(name)) { SetParent(parent); }

// Children are not destroyed but become roots; each SetParent takes one off the list, which ends
// the loop.
Node::~Node() {
    while (!children.empty()) children.front()->SetParent(nullptr);
    SetParent(nullptr);
}

void Node::SetParent(Node* newParent) {
    // Marks the old ancestors; the call at the end marks the new ones.
    MarkChanged();
    if (parent) parent->children.erase(placeAmongSiblings);
    parent = newParent;
    if (parent) placeAmongSiblings = parent->children.insert(parent->children.end(), this);
    ForgetMatrices();
    MarkChanged();
}

void Node::SetActive(bool on) {
    if (active == on) return;
    active = on;
    ++revision;
    // MarkChanged stops at an inactive node, so the parent is told directly when this one goes
    // off.
    if (parent) parent->MarkChanged();
}

void Node::SetLocalPosition(glm::vec3 value) { SetTransformPart(position, value); }

void Node::SetLocalRotation(glm::vec3 degrees) { SetTransformPart(rotation, degrees); }

void Node::SetLocalScale(glm::vec3 value) { SetTransformPart(scale, value); }

glm::vec3 Node::Position() const {
    return parent ? glm::vec3(parent->LocalToWorld() * glm::vec4(position, 1)) : position;
}

void Node::SetPosition(glm::vec3 value) {
    SetLocalPosition(parent ? glm::vec3(parent->WorldToLocal() * glm::vec4(value, 1)) : value);
}

const glm::mat4& Node::LocalToWorld() const {
    if (!knowsLocalToWorld) {
        glm::mat4 local = EulerRotation(rotation);
        for (int axis = 0; axis < 3; ++axis) local[axis] *= scale[axis];
        local[3] = glm::vec4(position, 1);
        localToWorld = parent ? parent->LocalToWorld() * local : local;
        knowsLocalToWorld = true;
    }
    return localToWorld;
}

const glm::mat4& Node::WorldToLocal() const {
    if (!knowsWorldToLocal) {
        worldToLocal = glm::affineInverse(LocalToWorld());
        knowsWorldToLocal = true;
    }
    return worldToLocal;
}

void Node::SetVisual(Visual value) {
    if (visual == value) return;
    visual = std::move(value);
    MarkChanged();
}

void Node::SetTransformPart(glm::vec3& part, glm::vec3 value) {
    if (part == value) return;
    part = value;
    ForgetMatrices();
    MarkChanged();
}

// Beneath a node that keeps no matrices, no descendant keeps any.
void Node::ForgetMatrices() {
    // Working out a node's matrix works out its ancestors' too, and the inverse needs the matrix,
    // so this one flag answers for both matrices and the whole subtree.
    if (!knowsLocalToWorld) return;
    knowsLocalToWorld = knowsWorldToLocal = false;
    for (Node* child : children) child->ForgetMatrices();
}

void Node::MarkChanged() {
    // Changes beneath an inactive node do not reach the ancestors above it.
    for (Node* node = this; node && node->active; node = node->parent) ++node->revision;
}
