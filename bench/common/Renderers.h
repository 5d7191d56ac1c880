#pragma once

#include <QCommandLineOption>
#include <QString>

#include <optional>
#include <vector>

// The renderers the whole-program benchmarks compare, each set the same way for Tavelo and for
// the bare window beside it:
//   default   nothing set: Qt's default (OpenGL) for a bare window, Tavelo's own choice for
//             Tavelo (the software renderer where OpenGL would draw on the processor)
//   opengl    told to draw with OpenGL (QSG_RHI_BACKEND=opengl)
//   software  told to draw with Qt Quick's software renderer (QT_QUICK_BACKEND=software)
struct BenchRenderer {
    const char* name;
    const char* variable; // NAME=VALUE for the program's environment, or nothing
};

// Every renderer, in the order above.
std::vector<BenchRenderer> allRenderers();

// The renderers named in a comma-separated list; nothing, after a message, when one is unknown.
std::optional<std::vector<BenchRenderer>> renderersNamed(const QString& list);

// --renderers: which renderers to measure, every one by default; its value goes to renderersNamed().
QCommandLineOption renderersOption();
