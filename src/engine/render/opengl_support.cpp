/*
 * Finds a usable OpenGL version by creating trial contexts, and switches vertical sync through
 * window system functions looked up by name. The first format that works becomes the default for
 * windows made later. Switching sync needs a current context, since both the lookup and the choice
 * between GLX and EGL go through it.
 */
#include "engine/render/opengl_support.h"

#include <QOpenGLContext>
#include <QQuickWindow>

namespace {

// Leaves the default format untouched on failure, so the next attempt starts from the same one.
// Versions compare by major, then minor: asked for 3.3, a 4.6 context passes and a 3.2 one does
// not.
bool TryFormat(QSurfaceFormat::RenderableType type, int major, int minor) {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(type);
    format.setVersion(major, minor);
    format.setProfile(type == QSurfaceFormat::OpenGL ? QSurfaceFormat::CoreProfile : QSurfaceFormat::NoProfile);
    format.setSwapInterval(0);
    QOpenGLContext context;
    context.setFormat(format);
    // Qt settles for a lesser context when it cannot have the one asked for.
    if (!context.create() || context.format().renderableType() != type ||
        context.format().version() < format.version()) {
        return false;
    }
    QSurfaceFormat::setDefaultFormat(format);
    return true;
}

template <typename Signature>
Signature* Function(const char* name) {
    // The result can be null, so callers test it before calling.
    return reinterpret_cast<Signature*>(QOpenGLContext::currentContext()->getProcAddress(name));
}

void SetGlxSwapInterval(int interval) {
    const auto display = Function<void*()>("glXGetCurrentDisplay");
    const auto drawable = Function<unsigned long()>("glXGetCurrentDrawable");
    const auto setInterval = Function<void(void*, unsigned long, int)>("glXSwapIntervalEXT");
    // GLX sets the interval on a drawable, so nothing happens while none is current. The interval
    // is 1 for on and 0 for off.
    if (display && drawable && setInterval && drawable()) setInterval(display(), drawable(), interval);
}

void SetEglSwapInterval(int interval) {
    const auto display = Function<void*()>("eglGetCurrentDisplay");
    const auto setInterval = Function<unsigned(void*, int)>("eglSwapInterval");
    if (display && setInterval && display()) setInterval(display(), interval);
}

}  // namespace

bool ChooseOpenGL() {
    if (!TryFormat(QSurfaceFormat::OpenGL, 3, 3) && !TryFormat(QSurfaceFormat::OpenGLES, 3, 0)) return false;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    return true;
}

// Qt fixes the swap interval when it makes a window, so the window system is asked directly.
void SetVerticalSync(bool on) {
#if QT_CONFIG(xcb_glx_plugin)
    // The interface is null for a context of another kind, so builds with both GLX and EGL still
    // call the matching one.
    if (QOpenGLContext::currentContext()->nativeInterface<QNativeInterface::QGLXContext>()) SetGlxSwapInterval(on);
#endif
#if QT_CONFIG(egl)
    if (QOpenGLContext::currentContext()->nativeInterface<QNativeInterface::QEGLContext>()) SetEglSwapInterval(on);
#endif
}
