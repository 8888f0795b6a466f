/*
 * Assembles shader sources, compiles them and keeps each finished program for reuse. A caller
 * picks a program with Use or UseFilter, chains Set calls to fill its uniforms, and then draws.
 * Set acts on the program in use, so another Use must not come between. A shader that fails to
 * compile or link is reported as a warning, and the program carries on.
 */
#include "engine/render/programs.h"

#include <QFile>
#include <QOpenGLContext>
#include <glm/gtc/type_ptr.hpp>

namespace {

// GLSL has no #include, so such lines are replaced here.
QByteArray ReadShader(const QByteArray& name) {
    QFile file(":/assets/shaders/" + QString::fromLatin1(name));
    // The error line makes compilation fail with the missing file's name in the log.
    if (!file.open(QIODevice::ReadOnly)) return "#error missing " + name + "\n";
    QByteArray text;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // Splitting at the quotes leaves the file name as the second part. Included files may
        // include others, but not in a circle, and the directive must start its line.
        text += line.startsWith("#include") ? ReadShader(line.split('"').value(1)) : line;
    }
    return text;
}

QByteArray Preamble(const QByteArrayList& switches) {
    // GLSL wants the version before anything else, so it is added here and not in the shader
    // files. ES also has no default float precision in fragment shaders. On desktop the switch
    // RELIEF gives "#version 330 core", then "#define RELIEF".
    constexpr const char* ES =
        "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    QByteArray text = QOpenGLContext::currentContext()->isOpenGLES() ? ES : "#version 330 core\n";
    for (const QByteArray& name : switches) text += "#define " + name + "\n";
    return text;
}

void Attach(GLuint program, GLenum stage, const QByteArray& name, const QByteArrayList& switches) {
    auto& gl = GL();
    const QByteArray source = Preamble(switches) + ReadShader(name);
    const char* text = source.constData();
    const GLuint shader = gl.glCreateShader(stage);
    gl.glShaderSource(shader, 1, &text, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[2048] = {};
        gl.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        qWarning("Shader %s does not compile: %s", name.constData(), log);
    }
    gl.glAttachShader(program, shader);
    // Only marks the shader for deletion: it lives on while attached and goes with the program.
    gl.glDeleteShader(shader);
}

}  // namespace

Program::Program(const QByteArray& vertexShader, const QByteArray& fragmentShader, const QByteArrayList& switches)
    : id(GL().glCreateProgram()) {
    Attach(id, GL_VERTEX_SHADER, vertexShader, switches);
    Attach(id, GL_FRAGMENT_SHADER, fragmentShader, switches);
    GL().glLinkProgram(id);
    GLint linked = GL_FALSE;
    GL().glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) qWarning("Shaders %s and %s do not link", vertexShader.constData(), fragmentShader.constData());
}

Program::~Program() { GL().glDeleteProgram(id); }

Program& Program::Use() {
    GL().glUseProgram(id);
    // Units are handed out afresh for each use; otherwise a program used for many batches would
    // climb past the last unit.
    texturesBound = 0;
    return *this;
}

// An unknown name gives -1, which the glUniform calls ignore.
GLint Program::Location(const char* name) const { return GL().glGetUniformLocation(id, name); }

Program& Program::Set(const char* name, float value) {
    GL().glUniform1f(Location(name), value);
    return *this;
}

Program& Program::Set(const char* name, glm::vec2 value) {
    GL().glUniform2fv(Location(name), 1, glm::value_ptr(value));
    return *this;
}

Program& Program::Set(const char* name, glm::vec3 value) {
    GL().glUniform3fv(Location(name), 1, glm::value_ptr(value));
    return *this;
}

Program& Program::Set(const char* name, glm::vec4 value) {
    GL().glUniform4fv(Location(name), 1, glm::value_ptr(value));
    return *this;
}

Program& Program::Set(const char* name, const glm::mat4& value) {
    GL().glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
    return *this;
}

Program& Program::Set(const char* name, const Texture& texture) {
    // The first texture set after Use takes unit 0, the next unit 1, and so on. The unit stays
    // active afterwards, so binding another texture before the next Set would replace this one.
    GL().glActiveTexture(GL_TEXTURE0 + texturesBound);
    GL().glBindTexture(GL_TEXTURE_2D, texture);
    GL().glUniform1i(Location(name), texturesBound++);
    return *this;
}

void Program::FillViewport() { GL().glDrawArrays(GL_TRIANGLES, 0, 3); }

Program& Programs::Use(const QByteArray& vertexShader, const QByteArray& fragmentShader,
                       const QByteArrayList& switches) {
    // An example key is "surface.vert surface.frag RELIEF FINE". The order of the switches counts:
    // the same ones in another order build a second program.
    const QByteArray key = vertexShader + ' ' + fragmentShader + ' ' + switches.join(' ');
    return programs.try_emplace(key, vertexShader, fragmentShader, switches).first->second.Use();
}

Program& Programs::UseFilter(const QByteArray& fragmentShader, const QByteArrayList& switches) {
    // The three vertices of FillViewport have no buffers behind them, but a core profile still
    // refuses to draw without a vertex array bound.
    GL().glBindVertexArray(noVertices);
    return Use("filter.vert", fragmentShader, switches);
}

void Programs::BlurAlpha(const RenderTarget& source, const RenderTarget& halfway, const RenderTarget& result,
                         float reach) {
    // Turns pixels into texture coordinates by the size of `source` in both passes, whatever size
    // `halfway` has. For a 400x200 source and a reach of 4, the passes get {0.01, 0} and {0,
    // 0.02}. A pass must not sample what it draws into, so `halfway` has to differ from the other
    // two. `result` is left bound.
    const auto blur = [&](const RenderTarget& from, const RenderTarget& into, glm::vec2 pixels) {
        into.Bind();
        UseFilter("alpha_blur.frag")
            .Set("source", from.Color())
            .Set("reach", pixels / glm::vec2(source.Size()))
            .FillViewport();
    };
    blur(source, halfway, {reach, 0});
    blur(halfway, result, {0, reach});
}
