// Owners of OpenGL objects. Each must be made, used and destroyed while its context is current.
#pragma once

#include <QImage>
#include <QOpenGLExtraFunctions>
#include <functional>
#include <glm/vec2.hpp>

QOpenGLExtraFunctions& GL();

template <auto Generate, auto Delete>
class GLObject {
public:
    GLObject() { std::invoke(Generate, GL(), 1, &id); }
    ~GLObject() { std::invoke(Delete, GL(), 1, &id); }
    GLObject(const GLObject&) = delete;
    GLObject& operator=(const GLObject&) = delete;

    operator GLuint() const { return id; }

private:
    GLuint id = 0;
};

using Buffer = GLObject<&QOpenGLExtraFunctions::glGenBuffers, &QOpenGLExtraFunctions::glDeleteBuffers>;
using VertexArray = GLObject<&QOpenGLExtraFunctions::glGenVertexArrays, &QOpenGLExtraFunctions::glDeleteVertexArrays>;
using Framebuffer = GLObject<&QOpenGLExtraFunctions::glGenFramebuffers, &QOpenGLExtraFunctions::glDeleteFramebuffers>;
using Renderbuffer =
    GLObject<&QOpenGLExtraFunctions::glGenRenderbuffers, &QOpenGLExtraFunctions::glDeleteRenderbuffers>;

// Always 8-bit RGBA without gamma decoding: the format that software rendering samples fastest.
class Texture {
public:
    // Blank, to be drawn into.
    explicit Texture(glm::ivec2 size);
    // With mipmaps. The image's top row lies at v = 0.
    Texture(const QImage& image, bool repeats);

    operator GLuint() const { return id; }

private:
    void Allocate(glm::ivec2 size, const void* pixels, GLint minFilter, GLint wrap);

    GLObject<&QOpenGLExtraFunctions::glGenTextures, &QOpenGLExtraFunctions::glDeleteTextures> id;
};

// A texture that can be drawn into.
class RenderTarget {
public:
    enum class Depth { None, Own };

    explicit RenderTarget(glm::ivec2 size, Depth depth = Depth::None);

    // Makes this the target, with the viewport over all of it.
    void Bind() const;
    // Tests against another target's depth buffer from now on.
    void ShareDepthOf(const RenderTarget& other);
    // Copies the colours of a framebuffer of the same size, and leaves this target bound.
    void CopyFrom(GLuint framebuffer) const;

    glm::ivec2 Size() const { return size; }
    const Texture& Color() const { return color; }

private:
    friend class MultiSampleTarget;

    glm::ivec2 size;
    Texture color;
    Renderbuffer depthBuffer;
    Framebuffer framebuffer;
};

class MultiSampleTarget {
public:
    MultiSampleTarget(glm::ivec2 size, int samples);

    void Bind() const;
    void ResolveInto(const RenderTarget& target) const;

private:
    glm::ivec2 size;
    Renderbuffer colorBuffer;
    Renderbuffer depthBuffer;
    Framebuffer framebuffer;
};

// Whether the current context draws on the processor.
bool IsSoftwareRenderer();
// Whether it is Mesa's llvmpipe, which rasterises on threads of its own.
bool IsLlvmpipe();
