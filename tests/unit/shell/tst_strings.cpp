// The translation table: lookups, parameters, and texts kept to the code unit.
#include "RegistryTestMain.h"
#include "base/Strings.h"
#include "kit/ServiceRegistry.h"

#include <QTest>

class TestStrings : public QObject {
    Q_OBJECT

    // The run's locale, as the application registers it.
    StringsLocale* _locale = nullptr;

private slots:
    void init() {
        testsupport::resetRegistry();
        _locale = kit::ServiceRegistry::current().put(StringsLocale::application());
    }

    void tableHasEveryEntryOnce() {
        const auto entries = Strings::mnCN();
        QCOMPARE(entries.size(), std::size_t(74));
        QCOMPARE(Strings::keys().value(QStringLiteral("mn_CN")).size(), 74);
        QCOMPARE(QString::fromUtf16(entries.front().key), QStringLiteral("empty_content"));
        QCOMPARE(QString::fromUtf16(entries.back().key), QStringLiteral("download_client"));
    }

    void lookups_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("know") << "know"
                              << QString::fromUtf16(u"\uE2F1\uE276\uE313\uE276\uE2F0\uE301\uE276\uE2B5");
        QTest::newRow("missing key shows itself") << "unknownError"
                                                  << "unknownError";
        QTest::newRow("empty body key is not in the table") << "emptyBodyError"
                                                            << "emptyBodyError";
        QTest::newRow("trailing space kept")
            << "qr_code_error"
            << QString::fromUtf16(u"\uE2C2\uE292\uE328\uE291\uE2EC\uE28D \uE2E1\uE26C"
                                  u"\uE328\uE2C5\uE26B \uE236 \uE308\uE268 \uE30E"
                                  u"\uE26C\uE2DA\uE27F\uE2B5 \uE309\uE291\uE328"
                                  u"\uE301\uE27E\uE2EA\uE26C\uE326\uE26C\uE27B \uE250 ");
        QTest::newRow("two trailing spaces kept")
            << "hometown" << QString::fromUtf16(u"\uE2B3\uE291\uE30B\uE291\uE2E7 \uE238  ");
        QTest::newRow("lambda marks")
            << "un_collapse"
            << QString::fromUtf16(u"\u039B \u039B \u039B \uE30E\uE276\uE2FB\uE2EB\uE277\uE2DD"
                                  u"\uE2A7 \u039B \u039B \u039B");
        QTest::newRow("line breaks") << "downloading_new_version"
                                     << QString::fromUtf16(
                                            u"\uE2FD\uE27E\uE2B6\uE274\n\uE2D0\uE277\uE2C3 \uE282\n"
                                            u"\uE31E\uE26C\uE2E7\n\uE308\uE26C\uE30B\uE26C\uE31D\uE28D\n"
                                            u"\uE2C1\uE26D\uE281\uE2B6\uE26A");
        QTest::newRow("Latin inside") << "scan_version_help" << QString(); // checked below for content only
    }

    void lookups() {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString text = Strings::tr(key);
        if (expected.isEmpty()) {
            QVERIFY(text.contains(QStringLiteral(" android ")));
            QVERIFY(text.contains(QStringLiteral(" 14.5 ")));
            QVERIFY(text.endsWith(QStringLiteral(" ")));
            return;
        }
        QCOMPARE(text, expected);
    }

    void parameterIsReplaced_data() {
        QTest::addColumn<QString>("album");
        QTest::newRow("named") << QString::fromUtf16(u"\uE2E4\uE26C X");
        QTest::newRow("without a name") << QString();
    }

    void parameterIsReplaced() {
        QFETCH(QString, album);
        const QString raw = Strings::tr(QStringLiteral("delete_album_warning"));
        QVERIFY(raw.contains(QStringLiteral("@album")));
        const QString text =
            Strings::trParams(QStringLiteral("delete_album_warning"), {{QStringLiteral("album"), album}});
        QVERIFY(!text.contains(QLatin1Char('@')));
        QString expected = raw;
        expected.replace(QStringLiteral("@album"), album);
        QCOMPARE(text, expected);
    }

    void localeRules_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("translated");
        QTest::newRow("mn_CN") << "mn"
                               << "CN" << true;
        QTest::newRow("same language, other country") << "mn"
                                                      << "MN" << true;
        QTest::newRow("other language falls back to mn_CN") << "en"
                                                            << "US" << true;
    }

    void localeRules() {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(bool, translated);
        _locale->setLocale(language, country);
        QCOMPARE(Strings::tr(QStringLiteral("me")) != QStringLiteral("me"), translated);
    }

    void withoutLocaleTheKeyShowsItself() {
        kit::ServiceRegistry::current().remove<StringsLocale>();
        QCOMPARE(Strings::tr(QStringLiteral("know")), QStringLiteral("know"));
        // A locale that names no language translates nothing either.
        kit::ServiceRegistry::current().put(std::make_unique<StringsLocale>());
        QCOMPARE(Strings::tr(QStringLiteral("know")), QStringLiteral("know"));
    }

    // The locale is the run's: another run (its own registry) translates with its own, or not at
    // all, and leaves this run's as it was.
    void localeIsTheRuns_data() {
        // An empty language: the other run registers no locale.
        QTest::addColumn<QString>("otherLanguage");
        QTest::addColumn<bool>("otherTranslates");
        QTest::newRow("other run without a locale") << QString() << false;
        QTest::newRow("other run in the same language") << QStringLiteral("mn") << true;
        QTest::newRow("other run in a language without texts") << QStringLiteral("en") << false;
    }

    void localeIsTheRuns() {
        QFETCH(QString, otherLanguage);
        QFETCH(bool, otherTranslates);
        const QString know = Strings::tr(QStringLiteral("know"));
        QVERIFY(know != QStringLiteral("know"));
        {
            kit::ServiceRegistry other;
            kit::ServiceRegistry::Installed otherRun(other);
            if (!otherLanguage.isEmpty()) {
                // No fallback: only its own language counts.
                auto locale = std::make_unique<StringsLocale>();
                locale->setLocale(otherLanguage, QStringLiteral("CN"));
                other.put(std::move(locale));
            }
            QCOMPARE(Strings::tr(QStringLiteral("know")) != QStringLiteral("know"), otherTranslates);
        }
        QCOMPARE(Strings::tr(QStringLiteral("know")), know);
    }
};

TAVELO_TEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
