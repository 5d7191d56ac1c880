#include "RendererChoice.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#endif

Q_LOGGING_CATEGORY(lcRenderer, "tavelo.renderer")

namespace renderer {

Choice fromEnvironment(const Inputs& inputs, Ask* ask) {
    *ask = Ask::nothing;
    // Whoever set Qt's own variables knows what they want.
    if (!inputs.quickBackend.trimmed().isEmpty() || !inputs.rhiBackend.trimmed().isEmpty())
        return Choice::asConfigured;
    const QString own = inputs.ownChoice.trimmed().toLower();
    if (own == QLatin1String("software"))
        return Choice::software;
    if (own == QLatin1String("opengl"))
        return Choice::asConfigured;
    if (!own.isEmpty() && own != QLatin1String("auto"))
        qCWarning(lcRenderer).noquote() << "TAVELO_RENDERER is" << inputs.ownChoice
                                        << "but takes auto, opengl or software: choosing as for auto";
    // Mesa's own switch: its OpenGL then draws on the processor whatever the machine has.
    const QString mesaSoftware = inputs.libglAlwaysSoftware.trimmed().toLower();
    if (!mesaSoftware.isEmpty() && mesaSoftware != QLatin1String("0") &&
        mesaSoftware != QLatin1String("false"))
        return Choice::software;
    // Only a desktop session's OpenGL is worth asking about; the other platforms (offscreen,
    // minimal, vnc, …) keep what Qt does there.
    const QString platform = inputs.platform.toLower();
    if (platform == QLatin1String("xcb"))
        *ask = Ask::x11Server;
    else if (platform.startsWith(QLatin1String("wayland")))
        *ask = Ask::openGLDriver;
    return Choice::asConfigured;
}

Choice fromX11Extensions(const QStringList& present, Ask* ask) {
    for (const char* direct : {"DRI3", "DRI2", "NV-GLX"}) {
        if (present.contains(QLatin1String(direct))) {
            *ask = Ask::openGLDriver;
            return Choice::asConfigured;
        }
    }
    *ask = Ask::nothing;
    return Choice::software;
}

bool isSoftwareRasteriser(const QString& glRenderer) {
    // Mesa names its processor rasterisers "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe",
    // "swrast" and "Software Rasterizer"; older ones "Gallium 0.4 on llvmpipe".
    const QString name = glRenderer.toLower();
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.contains(QLatin1String(software)))
            return true;
    return false;
}

namespace {

// Which of the direct-rendering extensions the X server has; one round trip, no OpenGL loaded.
QStringList x11DirectRendering() {
    QStringList present;
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return present;
    const QByteArray names[] = {"DRI3", "DRI2", "NV-GLX"};
    xcb_query_extension_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_query_extension(connection, names[i].size(), names[i].constData());
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
            xcb_query_extension_reply(connection, cookies[i], nullptr), &std::free);
        if (reply && reply->present)
            present << QString::fromLatin1(names[i]);
    }
#endif
    return present;
}

// The OpenGL renderer's name, or nothing when no context can be made current.
QString openGLRenderer() {
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QString renderer = name ? QString::fromUtf8(name) : QString();
    context.doneCurrent();
    return renderer;
}

} // namespace

Choice chooseBeforeFirstWindow() {
    const Inputs inputs{qEnvironmentVariable("QT_QUICK_BACKEND"), qEnvironmentVariable("QSG_RHI_BACKEND"),
                        qEnvironmentVariable("TAVELO_RENDERER"),
                        qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE"), QGuiApplication::platformName()};
    QElapsedTimer timer;
    timer.start();
    Ask ask = Ask::nothing;
    Choice choice = fromEnvironment(inputs, &ask);
    QString reason = choice == Choice::software ? QStringLiteral("as the environment asks") : QString();
    if (ask == Ask::x11Server) {
        choice = fromX11Extensions(x11DirectRendering(), &ask);
        if (choice == Choice::software)
            reason = QStringLiteral(
                "the X server offers no direct rendering, so OpenGL would draw on the processor");
    }
    if (ask == Ask::openGLDriver) {
        const QString name = openGLRenderer();
        if (name.isEmpty()) {
            choice = Choice::software;
            reason = QStringLiteral("no OpenGL context could be made");
        } else if (isSoftwareRasteriser(name)) {
            choice = Choice::software;
            reason = QStringLiteral("OpenGL draws on the processor (%1)").arg(name);
        } else {
            qCInfo(lcRenderer).noquote() << "drawing with OpenGL on" << name;
        }
    }
    if (choice == Choice::software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qCInfo(lcRenderer).noquote() << "drawing with the software renderer:" << reason;
    }
    qCDebug(lcRenderer) << "chosen in" << timer.elapsed() << "ms";
    return choice;
}

} // namespace renderer
