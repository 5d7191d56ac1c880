// tavelo-ime convert [--db PATH]
// Reads Latin words from standard input, one per line, and prints for each:
//   input TAB normalised-text TAB candidates
// where each candidate is its code points in upper-case hexadecimal joined by "." and the
// candidates are separated by single spaces. With --db the word database's words follow
// the rule candidates, as in the candidate bar.
//
// tavelo-ime unicode   Menk text lines on standard input, their Unicode Mongolian lines out.
// tavelo-ime menk      Unicode Mongolian lines in, their Menk lines out.
// tavelo-ime share WORDS [--per-code] [--failures]
//   The share of words that look the same in Menk and in Unicode, over lists made from the
//   word list WORDS (tools/imedb/words.txt); see LookShare.h. --per-code measures the old
//   conversion that writes one letter per code; --failures lists the words that differ.
#include "LookShare.h"
#include "ime/core/CharConvertor.h"
#include "ime/core/DBMenkLayoutConverter.h"
#include "ime/core/DbOther.h"
#include "mongol/MenkLook.h"
#include "mongol/MenkUnicode.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: tavelo-ime convert [--db PATH]  (Latin words on standard input, one per line)\n"
                 "       tavelo-ime unicode               (Menk lines in, Unicode lines out)\n"
                 "       tavelo-ime menk                  (Unicode lines in, Menk lines out)\n"
                 "       tavelo-ime share WORDS [--per-code] [--failures]\n";
    return 64;
}

void writeLine(const QString& text) {
    const QByteArray utf8 = (text + u'\n').toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
}

// Converts standard input line by line; invalid UTF-8 becomes U+FFFD as QString reads it.
int convertLines(bool toUnicode) {
    const MenkUnicode converter;
    if (!converter.isValid()) {
        std::cerr << "tavelo-ime: the bundled Noto Sans Mongolian font is not usable\n";
        return 2;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const QString text = QString::fromStdString(line);
        writeLine(toUnicode ? converter.unicode(text) : converter.menk(text));
    }
    std::fflush(stdout);
    return 0;
}

QString percent(int part, int total) {
    return QStringLiteral("%1/%2 (%3%)")
        .arg(part)
        .arg(total)
        .arg(total ? 100.0 * part / total : 0.0, 0, 'f', 1);
}

int share(const QStringList& args) {
    if (args.isEmpty())
        return usage();
    bool perCode = false, failures = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--per-code")
            perCode = true;
        else if (args[i] == u"--failures")
            failures = true;
        else
            return usage();
    }
    const look_share::WordLists lists = look_share::makeLists(args.front());
    if (!lists.errors.isEmpty()) {
        std::cerr << "tavelo-ime: " << lists.errors.join(u'\n').toStdString() << "\n";
        return 2;
    }
    const MenkUnicode converter;
    const mongol::MenkLook look;
    if (!converter.isValid() || !look.isValid()) {
        std::cerr << "tavelo-ime: the bundled fonts are not usable\n";
        return 2;
    }
    const look_share::ToUnicode toUnicode = [&](const QString& menk) {
        if (!perCode)
            return converter.unicode(menk);
        QString out;
        for (const QChar code : menk) {
            const QString text = MenkUnicode::forCode(code.unicode());
            out += text.isEmpty() ? QString(code) : text;
        }
        return out;
    };
    writeLine(QStringLiteral("Menk -> Unicode: %1").arg(perCode ? u"one letter per code" : u"the converter"));
    writeLine(QStringLiteral("list     words  Menk->Unicode same      Unicode->Menk same      "
                             "Unicode->Menk->Unicode same"));
    const std::pair<const char*, const QVector<look_share::Word>*> named[] = {
        {"words", &lists.words}, {"forms", &lists.forms}, {"letters", &lists.letters}};
    for (const auto& [name, list] : named) {
        const look_share::Counts counts = look_share::count(*list, look, converter, toUnicode);
        writeLine(QStringLiteral("%1 %2  %3 %4 %5")
                      .arg(QString::fromLatin1(name), -8)
                      .arg(counts.total, 5)
                      .arg(percent(counts.menkToUnicode, counts.total), -23)
                      .arg(percent(counts.unicodeToMenk, counts.total), -23)
                      .arg(percent(counts.unicodeRoundTrip, counts.total)));
        if (failures) {
            for (const QString& failure : counts.menkFailures)
                writeLine(QStringLiteral("  menk->unicode  ") + failure);
            for (const QString& failure : counts.unicodeFailures)
                writeLine(QStringLiteral("  unicode->menk  ") + failure);
        }
    }
    std::fflush(stdout);
    return 0;
}

QString hexCodes(const QString& candidate) {
    QStringList codes;
    for (const char32_t code : candidate.toUcs4())
        codes.append(QString::number(quint32(code), 16).toUpper());
    return codes.join(u'.');
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && (args.front() == u"unicode" || args.front() == u"menk"))
        return args.size() == 1 ? convertLines(args.front() == u"unicode") : usage();
    if (!args.isEmpty() && args.front() == u"share")
        return share(args.mid(1));
    if (args.isEmpty() || args.front() != u"convert")
        return usage();
    QString dbPath;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--db" && i + 1 < args.size())
            dbPath = args[++i];
        else
            return usage();
    }

    std::unique_ptr<ime::DbOther> database;
    if (!dbPath.isEmpty()) {
        if (!QFileInfo(dbPath).isFile()) {
            std::cerr << "tavelo-ime: no database file at " << dbPath.toStdString() << "\n";
            return 2;
        }
        database = std::make_unique<ime::DbOther>();
        database->setDatabasePath(dbPath);
        if (!database->initNow()) {
            std::cerr << "tavelo-ime: " << dbPath.toStdString() << " is not a readable word database\n";
            return 2;
        }
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const QString word = QString::fromStdString(line);
        QString text;
        QStringList candidates;
        if (database) {
            ime::DBMenkLayoutConverter converter(database.get());
            converter.appendLayoutText(word);
            text = converter.layoutText();
            candidates = converter.suggestions();
        } else {
            ime::char_convertor::Conversion conversion = ime::char_convertor::suggestion(word);
            text = conversion.text;
            candidates = conversion.candidates;
        }
        QStringList encoded;
        encoded.reserve(candidates.size());
        for (const QString& candidate : candidates)
            encoded.append(hexCodes(candidate));
        writeLine(word + u'\t' + text + u'\t' + encoded.join(u' '));
    }
    std::fflush(stdout);
    return 0;
}
