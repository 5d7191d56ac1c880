#include "Renderers.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>

std::vector<BenchRenderer> allRenderers() {
    return {{"default", nullptr},
            {"opengl", "QSG_RHI_BACKEND=opengl"},
            {"software", "QT_QUICK_BACKEND=software"}};
}

namespace {

QString allRendererNames() {
    QStringList names;
    for (const BenchRenderer& renderer : allRenderers())
        names << QString::fromLatin1(renderer.name);
    return names.join(QLatin1Char(','));
}

} // namespace

QCommandLineOption renderersOption() {
    return QCommandLineOption(QStringLiteral("renderers"),
                              QStringLiteral("Which renderers: default, opengl, software."),
                              QStringLiteral("list"), allRendererNames());
}

std::optional<std::vector<BenchRenderer>> renderersNamed(const QString& list) {
    const std::vector<BenchRenderer> all = allRenderers();
    std::vector<BenchRenderer> chosen;
    for (const QString& name : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto known = std::find_if(all.begin(), all.end(), [&](const BenchRenderer& renderer) {
            return name.trimmed() == QLatin1String(renderer.name);
        });
        if (known == all.end()) {
            std::fprintf(stderr, "unknown renderer %s: the renderers are %s\n", qPrintable(name),
                         qPrintable(allRendererNames()));
            return std::nullopt;
        }
        chosen.push_back(*known);
    }
    return chosen;
}
