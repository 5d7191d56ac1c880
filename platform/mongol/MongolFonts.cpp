#include "MongolFonts.h"

#include "MongolLog.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace mongol {

bool loadFonts() {
    static int loaded = -1; // -1 not tried, 0 failed, 1 done
    if (loaded == 1)
        return true;

    struct Bundled {
        const char* resource;
        const QString& family;
    };
    const Bundled fonts[] = {
        {":/tavelo/fonts/OnonSans.ttf", kMenkFamily},
        {":/tavelo/fonts/MenkQagan.ttf", kMenkTitleFamily},
        {":/tavelo/fonts/NotoSansSCSubset.otf", kChineseFamily},
        {":/tavelo/fonts/MaterialIcons-Regular.ttf", kIconFamily},
    };
    bool ok = true;
    for (const Bundled& font : fonts) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(font.resource));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (!families.contains(font.family)) {
            qCWarning(lcMongol) << "could not load the font" << font.family << "from" << font.resource
                                << "(loaded families:" << families << ")";
            ok = false;
        }
    }
    // Chinese and Latin inside Menk texts come from the bundled subset before any system font.
    QFont::insertSubstitution(kMenkFamily, kChineseFamily);
    QFont::insertSubstitution(kMenkTitleFamily, kChineseFamily);
    loaded = ok ? 1 : 0;
    return ok;
}

} // namespace mongol
