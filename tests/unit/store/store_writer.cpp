// Writes two different queues by turns as fast as it can, printing "ready" after the first
// write, until it is killed.
#include "store/RealmDB.h"

#include <QCoreApplication>

#include <cstdio>

static QList<PlayingDo> queue(const QString& prefix, int count) {
    QList<PlayingDo> records;
    for (int i = 0; i < count; ++i)
        records.append(PlayingDo{prefix + QString::number(i), QString::number(i), prefix, QStringLiteral("s"),
                                 i % 2 == 0});
    return records;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    RealmDB db;
    if (!db.open(QString::fromLocal8Bit(argv[1])))
        return 1;
    const QList<PlayingDo> a = queue(QStringLiteral("a"), 3);
    const QList<PlayingDo> b = queue(QStringLiteral("b"), 40);
    for (long round = 0;; ++round) {
        if (!db.replacePlayingRecords(round % 2 == 0 ? a : b))
            return 1;
        if (round == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
