// Shader programs, built on first use from the sources in assets/shaders.
//
// Software rendering runs both sides of every branch, so a feature is a preprocessor switch and each combination
// in use is a program of its own.
#pragma once

#include <QByteArrayList>
#include <glm/mat4x4.hpp>
#include <map>

#include "engine/render/gl_objects.h"

class Program {
public:
    Program(const QByteArray& vertexShader, const QByteArray& fragmentShader, const QByteArrayList& switches);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Program& Use();

    // These need the program to be in use. A uniform that it lacks is ignored.
    Program& Set(const char* name, float value);
    Program& Set(const char* name, glm::vec2 value);
    Program& Set(const char* name, glm::vec3 value);
    Program& Set(const char* name, glm::vec4 value);
    Program& Set(const char* name, const glm::mat4& value);
    Program& Set(const char* name, const Texture& texture);

    // Runs a program from `Programs::UseFilter` over the whole viewport.
    void FillViewport();

private:
    GLint Location(const char* name) const;

    GLuint id;
    int texturesBound = 0;
};

class Programs {
public:
    Program& Use(const QByteArray& vertexShader, const QByteArray& fragmentShader, const QByteArrayList& switches);
    // A program that computes each pixel of the viewport from textures.
    Program& UseFilter(const QByteArray& fragmentShader, const QByteArrayList& switches = {});

    // Blurs the alpha of `source` across into `halfway`, then upwards into `result`. `reach` is in the source's pixels.
    void BlurAlpha(const RenderTarget& source, const RenderTarget& halfway, const RenderTarget& result, float reach);

private:
    std::map<QByteArray, Program> programs;
    VertexArray noVertices;
};
