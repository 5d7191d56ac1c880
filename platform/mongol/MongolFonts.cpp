#include "MongolFonts.h"

#include "MongolLog.h"

#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

namespace mongol {

namespace {

bool addBundledFonts() {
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
        // Loading by name would read the whole file into a copy; the resource's own bytes serve
        // the font engine as they are when they are stored uncompressed.
        const QResource resource(QString::fromLatin1(font.resource));
        const QByteArray bytes =
            resource.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
                : resource.uncompressedData();
        const int id = bytes.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(bytes);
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
    return ok;
}

} // namespace

bool loadFonts() {
    // The fonts are compiled in: what failed once fails again, so one attempt is enough.
    static const bool loaded = addBundledFonts();
    return loaded;
}

} // namespace mongol
