#pragma once

#include <QString>
#include <QStringList>

// Which Qt Quick renderer the window draws with. A software OpenGL (Mesa's llvmpipe and its
// kin, as on virtual machines and remote desktops) draws the same picture as Qt Quick's own
// software renderer, but compiles every shader with LLVM first: a slower first window, tens of
// megabytes more, and several times the processor time for every frame. On such a machine the
// window draws with the software renderer; with a graphics card it keeps OpenGL.
namespace renderer {

enum class Choice {
    asConfigured, // Qt's default, or what the environment asked for
    software,     // Qt Quick's software renderer
};

// What is still to be asked before the choice is made.
enum class Ask {
    nothing,
    x11Server,    // whether the X server offers direct rendering on a graphics device
    openGLDriver, // the OpenGL renderer's name
};

struct Inputs {
    QString quickBackend;        // QT_QUICK_BACKEND
    QString rhiBackend;          // QSG_RHI_BACKEND
    QString ownChoice;           // TAVELO_RENDERER: "auto" (or empty), "opengl" or "software"
    QString libglAlwaysSoftware; // LIBGL_ALWAYS_SOFTWARE
    QString platform;            // the Qt platform plug-in's name
};

// What the environment decides on its own; `ask` says what must be asked when it cannot.
Choice fromEnvironment(const Inputs& inputs, Ask* ask);

// From the X server's extensions: without DRI3, DRI2 or the proprietary NV-GLX, OpenGL on this
// display can only draw on the processor. With one of them `ask` becomes openGLDriver, because a
// virtual graphics device can offer DRI3 while its OpenGL is still llvmpipe.
Choice fromX11Extensions(const QStringList& present, Ask* ask);

// Whether the OpenGL renderer's name (GL_RENDERER) is a software rasteriser.
bool isSoftwareRasteriser(const QString& glRenderer);

// Decides and applies the choice before the first window is made, asking the X server or the
// OpenGL driver only when the environment leaves it open. An OpenGL that cannot even make a
// context draws nothing, so that also means software. The reason goes to the log.
Choice chooseBeforeFirstWindow();

} // namespace renderer
