#include "MenkNames.h"

#include <QStringList>
#include <algorithm>

#include "ime/core/CharConvertor.h"
#include "ime/core/MenkSpelling.h"
#include "ime/core/ShapeUtil.h"

namespace MenkNames {

bool converterAvailable() {
    return true;
}

QString display(const QString& latin) {
    QStringList words = latin.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& word : words) {
        const QString menk = ime::menk_spelling::preferredCandidate(word);
        if (!menk.isEmpty())
            word = menk;
    }
    return words.join(QLatin1Char(' '));
}

QString searchKey(const QString& text) {
    return ime::ShapeUtil::signature(text).toCaseFolded();
}

WordKeys wordKeys(const QString& latin) {
    WordKeys keys;
    for (const QString& word : latin.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QSet<QString> forms{word.toCaseFolded(), searchKey(display(word))};
        for (const QString& candidate : ime::char_convertor::suggestion(word).candidates)
            forms.insert(searchKey(candidate));
        keys.append(forms);
    }
    return keys;
}

bool matches(const WordKeys& name, const QString& typed) {
    QStringList words;
    for (const QString& word : typed.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words << searchKey(word);
    if (words.isEmpty() || words.size() > name.size())
        return false;
    for (qsizetype start = 0; start + words.size() <= name.size(); ++start) {
        bool all = true;
        for (qsizetype j = 0; all && j < words.size(); ++j) {
            const QSet<QString>& forms = name[start + j];
            if (forms.contains(words[j]))
                continue;
            const bool last = j == words.size() - 1;
            all = last && std::any_of(forms.cbegin(), forms.cend(),
                                      [&](const QString& form) { return form.startsWith(words[j]); });
        }
        if (all)
            return true;
    }
    return false;
}

} // namespace MenkNames
