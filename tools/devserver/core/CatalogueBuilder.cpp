/*
 * Builds the demo catalogue from fixed word lists, so each build gives the same ids, names and
 * lyrics. Tunes come first, then singers, groups, albums, songs, the special songs patched in
 * place, new songs, member plans, users and banners. Each step reads ids made by the steps before
 * it. index() runs last, so lookups see the final lists.
 */
#include "CatalogueBuilder.h"

#include "MenkNames.h"
#include "NameSource.h"

#include <QSet>

namespace CatalogueBuilder {
namespace {

// Formats rounded hundredths as [mm:ss.cc]: 75.456 s gives 7546, so [01:15.46].
QString timeTag(double seconds) {
    const int centis = qRound(seconds * 100);
    return QStringLiteral("[%1:%2.%3]")
        .arg(centis / 6000, 2, 10, QLatin1Char('0'))
        .arg((centis / 100) % 60, 2, 10, QLatin1Char('0'))
        .arg(centis % 100, 2, 10, QLatin1Char('0'));
}

QString slug(const QString& latin) {
    QString result = latin;
    result.replace(QLatin1Char(' '), QLatin1Char('-'));
    return result;
}

// Quick mode keeps only the short tune. Otherwise demoTuneCount tunes come first and the short one
// is appended last, its index equal to the count before it.
QList<Tune> makeTunes(bool quick) {
    QList<Tune> tunes;
    if (!quick) {
        for (int i = 0; i < demoTuneCount; ++i) {
            // From half a minute to two minutes, spread evenly.
            const double seconds = 30.0 + i * (90.0 / (demoTuneCount - 1));
            tunes.append({i, seconds, QStringLiteral("audio/tune-%1.ogg").arg(i, 2, 10, QLatin1Char('0'))});
        }
    }
    tunes.append({int(tunes.size()), shortTuneSeconds, QStringLiteral("audio/tune-short.ogg")});
    return tunes;
}

} // namespace

QString lyrics(int seed, double seconds) {
    const QStringList modifiers = NameSource::modifiers();
    const QStringList nouns = NameSource::nouns();
    const QStringList verbs = NameSource::verbs();
    // Songs under ten seconds get three lines, others eight to twelve depending on the seed.
    const int lines = seconds < 10 ? 3 : 8 + seed % 5;
    QString text;
    for (int j = 0; j < lines; ++j) {
        const double at = seconds * (j + 0.25) / lines;
        const int k = seed * 7 + j * 3;
        const QString latin = modifiers[k % modifiers.size()] + QLatin1Char(' ') +
                              nouns[(k / 2 + j) % nouns.size()] + QLatin1Char(' ') +
                              verbs[(seed + j) % verbs.size()];
        text += timeTag(at) + MenkNames::display(latin) + QLatin1Char('\n');
    }
    return text;
}

Catalogue build(bool quickTunes) {
    Catalogue c;
    c.tunes = makeTunes(quickTunes);

    const QStringList singerNames = NameSource::singerNames();
    const QStringList resumes = NameSource::singerResumes();
    for (int i = 0; i < singerCount; ++i) {
        CatalogueSinger singer;
        // Singer ids start at 101; names repeat when singerCount exceeds the name list.
        singer.id = QString::number(101 + i);
        singer.latin = singerNames[i % singerNames.size()];
        singer.name = MenkNames::display(singer.latin);
        singer.searchKeys = MenkNames::wordKeys(singer.latin);
        // Some singers have no description and some an empty one: the client shows the two
        // differently.
        if (i % 4 == 1)
            singer.resume = QStringLiteral("");
        else if (i % 4 != 0)
            singer.resume = MenkNames::display(resumes[i % resumes.size()]);
        singer.photo = QStringLiteral("/img/singer/%1.jpg").arg(singer.id);
        c.singers.append(singer);
    }

    const QStringList groupTitles = NameSource::albumGroupTitles();
    for (int g = 0; g < groupTitles.size(); ++g)
        c.groups.append({QString::number(501 + g), groupTitles[g], MenkNames::display(groupTitles[g]), {}});

    const QStringList modifiers = NameSource::modifiers();
    const QStringList nouns = NameSource::nouns();
    const QStringList verbs = NameSource::verbs();
    QSet<QString> usedTitles;
    // Shared by albums and songs, so no album or song gets a generated title already used by
    // either; each further attempt moves the seed by 7.
    auto uniqueTitle = [&](int seed) {
        for (int attempt = 0;; ++attempt) {
            const int k = seed * 13 + attempt * 7;
            const QString title = modifiers[k % modifiers.size()] + QLatin1Char(' ') +
                                  nouns[(k / modifiers.size() + seed) % nouns.size()];
            if (!usedTitles.contains(title)) {
                usedTitles.insert(title);
                return title;
            }
        }
    };

    for (int a = 0; a < albumCount; ++a) {
        CatalogueAlbum album;
        album.ids = 1001 + a;
        album.id = QString::number(album.ids);
        album.type = QStringLiteral("1");
        // Album seeds start at 1000, away from the song seeds that start at 0.
        album.latin = uniqueTitle(a + 1000);
        album.name = MenkNames::display(album.latin);
        album.resume = MenkNames::display(nouns[(a * 5) % nouns.size()] + QStringLiteral(" yin dagu"));
        album.photo = QStringLiteral("/img/album/%1.jpg").arg(album.id);
        album.singerId = c.singers[a % singerCount].id;
        album.groupId = c.groups[a % c.groups.size()].id;
        // baseFnum stays within 0..119.
        album.baseFnum = (a * 37) % 120;
        c.groups[a % c.groups.size()].albumIds.append(album.id);
        c.albums.append(album);
    }

    // The last tune is the short one, so songs cycle only through the others; in quick mode
    // demoTunes is 0 and every song uses the short tune.
    const int demoTunes = int(c.tunes.size()) - 1;
    const int songCount = albumCount * songsPerAlbum;
    for (int k = 0; k < songCount; ++k) {
        CatalogueAlbum& album = c.albums[k / songsPerAlbum];
        CatalogueSong song;
        song.ids = 3001 + k;
        song.id = QString::number(song.ids);
        // Every sixth song gets a noun title that bypasses the unique-title set, so those titles
        // may repeat.
        song.latin = k % 6 == 5 ? nouns[k % nouns.size()] + QStringLiteral(" yin dagu") : uniqueTitle(k);
        song.name = MenkNames::display(song.latin);
        song.searchKeys = MenkNames::wordKeys(song.latin);
        // Songs with k % 7 == 3 take a singer picked by k * 3, which may differ from the album's.
        song.singerId = k % 7 == 3 ? c.singers[(k * 3) % singerCount].id : album.singerId;
        song.albumId = album.id;
        song.vip = k % 9 == 4;
        song.tune = demoTunes > 0 ? k % demoTunes : 0;
        song.seconds = c.tunes[song.tune].seconds;
        song.audioPath = QStringLiteral("/audio/%1-%2.ogg").arg(song.ids).arg(slug(song.latin));
        song.photo = album.photo;
        song.lrc = lyrics(k, song.seconds);
        album.songIds.append(song.id);
        c.songs.append(song);
    }

    // A song only members hear in full, one that the service has no audio for, and one whose
    // file name has a space in it (the client escapes it when it builds the address).
    CatalogueSong& vipOnly = c.songs[7];
    // Setting vip here also lets the plan loop below deal this song to a plan.
    vipOnly.vip = true;
    vipOnly.listingpay = 1;
    c.vipOnlySongId = vipOnly.id;
    CatalogueSong& pathless = c.songs[13];
    pathless.audioPath.clear();
    c.pathlessSongId = pathless.id;
    CatalogueSong& spaced = c.songs[21];
    // The same slug as the other songs, but a space instead of the dash after the ids.
    spaced.audioPath = QStringLiteral("/audio/%1 %2.ogg").arg(spaced.ids).arg(slug(spaced.latin));
    // The first singer's name is also a word of one of her songs: typing it on the keyboard
    // finds both a singer and a song.
    CatalogueSong& namesake = c.songs[1];
    namesake.latin = singerNames[0] + QStringLiteral(" un dagu");
    namesake.name = MenkNames::display(namesake.latin);
    namesake.searchKeys = MenkNames::wordKeys(namesake.latin);
    // The audio path is rebuilt because the title changed.
    namesake.audioPath = QStringLiteral("/audio/%1-%2.ogg").arg(namesake.ids).arg(slug(namesake.latin));

    // Walks back from the last song in steps of 7, taking at most 24 ids, newest first.
    for (int k = songCount - 1; k >= 0 && c.newSongIds.size() < 24; k -= 7)
        c.newSongIds.append(c.songs[k].id);

    const QStringList planNames = NameSource::memberPlanNames();
    for (int p = 0; p < planNames.size(); ++p)
        c.memberPlans.append({QString::number(71 + p), MenkNames::display(planNames[p]), {}});
    // Every vip song, the patched one included, is dealt round the plans in turn.
    int vipIndex = 0;
    for (const CatalogueSong& song : std::as_const(c.songs)) {
        if (song.vip)
            c.memberPlans[vipIndex++ % c.memberPlans.size()].songIds.append(song.id);
    }

    const QStringList userNames = NameSource::userNames();
    for (int u = 0; u < userNames.size(); ++u) {
        CatalogueUser user;
        user.id = QString::number(9001 + u);
        user.latin = userNames[u];
        user.name = MenkNames::display(user.latin);
        user.photo = QStringLiteral("/img/avatar/%1.jpg").arg(user.id);
        user.sex = u % 2 == 0 ? QStringLiteral("2") : QStringLiteral("1");
        // Only the second user is not a member. Only members get a term and a plan: the first user
        // gets the third plan and the rest the first.
        user.vip = u == 1 ? 0 : 1;
        // The third user gets an empty homedown rather than a name.
        user.homedown =
            u == 2 ? QStringLiteral("")
                   : MenkNames::display(u == 0 ? QStringLiteral("hvhehota") : QStringLiteral("ordos"));
        if (user.vip == 1) {
            user.membertime = QStringLiteral("2026.01.01-2027.01.01");
            user.memberPlanId = c.memberPlans[u == 0 ? 2 : 0].id;
        }
        c.users.append(user);
    }

    // One banner for each jump key, plus a last one with no text and no jump.
    c.banners = {
        {QStringLiteral("/img/banner/1.jpg"), c.albums[0].name, QStringLiteral("albumid"), c.albums[0].id},
        {QStringLiteral("/img/banner/2.jpg"), c.singers[1].name, QStringLiteral("singerid"), c.singers[1].id},
        {QStringLiteral("/img/banner/3.jpg"), c.songs[2].name, QStringLiteral("songid"), c.songs[2].id},
        {QStringLiteral("/img/banner/4.jpg"), MenkNames::display(QStringLiteral("naadam")),
         QStringLiteral("weburl"), QStringLiteral("/event/naadam")},
        {QStringLiteral("/img/banner/5.jpg"), MenkNames::display(QStringLiteral("gesigun")),
         QStringLiteral("url"), QStringLiteral("/vip/center")},
        {QStringLiteral("/img/banner/6.jpg"), QString(), QString(), QString()},
    };

    // Must follow every change to the lists above, since lookups go by list position.
    c.index();
    return c;
}

} // namespace CatalogueBuilder
