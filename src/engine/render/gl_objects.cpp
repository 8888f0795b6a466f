/*
 * Creates textures and framebuffers, and copies between them, through the functions of whichever
 * context is current. Setting an object up binds it and leaves it bound, so building a target also
 * redirects drawing and the viewport to it. A multisampled target is drawn into first and then
 * resolved into a RenderTarget, whose colour texture later passes can sample.
 */
#include "engine/render/gl_objects.h"

#include <QOpenGLContext>
#include <algorithm>

namespace {

int Limit(GLenum name) {
    GLint value = 0;
    GL().glGetIntegerv(name, &value);
    return value;
}

// Attaches to the framebuffer that is bound, so callers bind theirs first. With `samples` at 0 the
// storage is ordinary, with one sample to a pixel.
void AttachStorage(GLenum attachment, const Renderbuffer& buffer, GLenum format, glm::ivec2 size, int samples) {
    GL().glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    GL().glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    GL().glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
}

void BindWhole(const Framebuffer& framebuffer, glm::ivec2 size) {
    GL().glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GL().glViewport(0, 0, size.x, size.y);
}

}  // namespace

QOpenGLExtraFunctions& GL() { return *QOpenGLContext::currentContext()->extraFunctions(); }

namespace {

QByteArray RendererName() { return reinterpret_cast<const char*>(GL().glGetString(GL_RENDERER)); }

}  // namespace

bool IsSoftwareRenderer() {
    const QByteArray name = RendererName();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("Software");
}

bool IsLlvmpipe() { return RendererName().contains("llvmpipe"); }

// The default minifying filter reads mipmaps, and a texture without them would count as
// incomplete, hence GL_LINEAR.
Texture::Texture(glm::ivec2 size) { Allocate(size, nullptr, GL_LINEAR, GL_CLAMP_TO_EDGE); }

Texture::Texture(const QImage& image, bool repeats) {
    const int limit = Limit(GL_MAX_TEXTURE_SIZE);
    // Each side is limited on its own: with a limit of 4096, 8192x1024 becomes 4096x1024. Texture
    // coordinates run from 0 to 1 whatever the size, so the picture still lands in the same place.
    const QImage pixels =
        image.scaled(image.size().boundedTo({limit, limit}), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGBA8888);
    // Blending two mipmaps doubles the cost of a sample on the processor.
    Allocate({pixels.width(), pixels.height()}, pixels.constBits(),
             IsSoftwareRenderer() ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR,
             repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    // Works on the texture that Allocate left bound.
    GL().glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::Allocate(glm::ivec2 size, const void* pixels, GLint minFilter, GLint wrap) {
    auto& gl = GL();
    gl.glBindTexture(GL_TEXTURE_2D, id);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

RenderTarget::RenderTarget(glm::ivec2 size, Depth depth) : size(size), color(size) {
    Bind();
    GL().glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    // The renderbuffer's name exists either way, but only Depth::Own gives it storage, so only
    // such a target has depth to lend through ShareDepthOf.
    if (depth == Depth::Own) AttachStorage(GL_DEPTH_ATTACHMENT, depthBuffer, GL_DEPTH_COMPONENT24, size, 0);
}

void RenderTarget::Bind() const { BindWhole(framebuffer, size); }

void RenderTarget::ShareDepthOf(const RenderTarget& other) {
    Bind();
    GL().glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, other.depthBuffer);
}

void RenderTarget::CopyFrom(GLuint source) const {
    GL().glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    GL().glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    GL().glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit needed separate read and draw bindings; this points both at the target again.
    Bind();
}

MultiSampleTarget::MultiSampleTarget(glm::ivec2 size, int samples) : size(size) {
    samples = std::min(samples, Limit(GL_MAX_SAMPLES));
    Bind();
    AttachStorage(GL_COLOR_ATTACHMENT0, colorBuffer, GL_RGBA8, size, samples);
    AttachStorage(GL_DEPTH_ATTACHMENT, depthBuffer, GL_DEPTH_COMPONENT24, size, samples);
}

void MultiSampleTarget::Bind() const { BindWhole(framebuffer, size); }

// Merges the samples of each pixel into one colour. Such a blit cannot scale, so both targets must
// have the same size. Depth stays behind, and the target is left as the draw framebuffer.
void MultiSampleTarget::ResolveInto(const RenderTarget& target) const {
    GL().glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    GL().glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    GL().glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}
