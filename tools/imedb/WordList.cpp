/*
 * Parses a word list into entries and error messages, one line at a time. Text after '#' is
 * dropped and whitespace collapsed, so blank or comment-only lines are skipped. Each remaining
 * line must give a letters-only word, a positive count, an optional "sep" flag, and an optional
 * ">" followed by at least one next word. A bad line adds a numbered message to errors and is
 * skipped, and reading continues so every bad line is reported; for a repeated word, the first
 * valid line is kept.
 */
#include "WordList.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

WordList readWordList(const QString& path) {
    WordList list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        list.errors.append(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return list;
    }
    static const QRegularExpression latinWord(QStringLiteral("^[A-Za-z]+$"));
    QSet<QString> seen;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        QString line = QString::fromUtf8(file.readLine());
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        const QStringList tokens = line.simplified().split(u' ', Qt::SkipEmptyParts);
        if (tokens.isEmpty())
            continue;
        auto fail = [&](const QString& why) {
            list.errors.append(QStringLiteral("line %1: %2").arg(lineNumber).arg(why));
        };
        WordEntry entry;
        entry.line = lineNumber;
        entry.latin = tokens[0];
        if (!latinWord.match(entry.latin).hasMatch()) {
            fail(QStringLiteral("'%1' is not a Latin word").arg(entry.latin));
            continue;
        }
        bool ok = false;
        // A missing count leaves ok false, and "0" parses but is not positive, so both lines are
        // rejected here.
        entry.count = tokens.size() > 1 ? tokens[1].toLongLong(&ok) : 0;
        if (!ok || entry.count <= 0) {
            fail(QStringLiteral("'%1' needs a positive count").arg(entry.latin));
            continue;
        }
        qsizetype i = 2;
        if (i < tokens.size() && tokens[i] == u"sep") {
            entry.separatedFinal = true;
            ++i;
        }
        if (i < tokens.size()) {
            // Anything after the count other than "sep" must be ">" with at least one word after
            // it; "abc 3 sep >" fails on the bare ">".
            if (tokens[i] != u">" || i + 1 == tokens.size()) {
                fail(QStringLiteral("unexpected '%1'").arg(tokens[i]));
                continue;
            }
            entry.next = tokens.mid(i + 1);
        }
        // Only lines that passed every other check are recorded in seen, so a rejected line does
        // not make a later line with the same word count as a duplicate.
        if (seen.contains(entry.latin)) {
            fail(QStringLiteral("'%1' is listed twice").arg(entry.latin));
            continue;
        }
        seen.insert(entry.latin);
        list.entries.append(entry);
    }
    return list;
}
