#pragma once

#include <QString>

namespace mongol {

// Loads the bundled fonts (OnonSans, MenkQagan, NotoSansSCSubset, Material Icons) from the
// application's resources into QFontDatabase, and makes NotoSansSCSubset the first fallback of
// the two Menk families. Returns false, after logging which one, when a font fails to load.
// Loads once; later calls return the first result.
bool loadFonts();

// Family names of the bundled fonts.
inline const QString kMenkFamily = QStringLiteral("OnonSans");
inline const QString kMenkTitleFamily = QStringLiteral("MenkQagan");
inline const QString kChineseFamily = QStringLiteral("NotoSansSCSubset");
inline const QString kIconFamily = QStringLiteral("Material Icons");

} // namespace mongol
