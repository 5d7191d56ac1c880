#include "MenkNames.h"

#include <QStringList>

#if defined(TAVELO_DEVSERVER_WITH_IME)
#include "ime/core/MenkSpelling.h"
#endif

namespace MenkNames {

bool converterAvailable() {
#if defined(TAVELO_DEVSERVER_WITH_IME)
    return true;
#else
    return false;
#endif
}

QString display(const QString& latin) {
#if defined(TAVELO_DEVSERVER_WITH_IME)
    QStringList words = latin.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& word : words) {
        const QString menk = ime::menk_spelling::preferredCandidate(word);
        if (!menk.isEmpty())
            word = menk;
    }
    return words.join(QLatin1Char(' '));
#else
    return latin;
#endif
}

} // namespace MenkNames
