// tavelo-ime convert [--db PATH]
// Reads Latin words from standard input, one per line, and prints for each:
//   input TAB normalised-text TAB candidates
// where each candidate is its code points in upper-case hexadecimal joined by "." and the
// candidates are separated by single spaces. With --db the word database's words follow
// the rule candidates, as in the candidate bar.
#include "ime/core/CharConvertor.h"
#include "ime/core/DBMenkLayoutConverter.h"
#include "ime/core/DbOther.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: tavelo-ime convert [--db PATH]  (Latin words on standard input, one per line)\n";
    return 64;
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
        const QString out = word + u'\t' + text + u'\t' + encoded.join(u' ') + u'\n';
        const QByteArray utf8 = out.toUtf8();
        std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    }
    std::fflush(stdout);
    return 0;
}
