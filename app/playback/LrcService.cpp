#include "playback/LrcService.h"

#include "kit/ServiceRegistry.h"
#include "playback/PlayService.h"

#include <QJSEngine>
#include <QStringList>

#include <cmath>

namespace {

// Generous bounds: no song comes near them, and no arithmetic below can overflow.
constexpr qint64 maxWholeField = 1'000'000;
constexpr double maxSeconds = 1e9;

std::optional<qint64> wholeNumber(const QString& field) {
    bool ok = false;
    const qint64 value = field.trimmed().toLongLong(&ok);
    if (!ok || value < -maxWholeField || value > maxWholeField)
        return std::nullopt;
    return value;
}

} // namespace

LrcService::LrcService(QObject* parent)
    : QObject(parent) {}

LrcService::~LrcService() {
    onClose();
}

LrcService* LrcService::find() {
    return kit::ServiceRegistry::current().find<LrcService>();
}

LrcService* LrcService::create(QQmlEngine*, QJSEngine*) {
    LrcService* service = find();
    if (service)
        QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

void LrcService::start(PlayService* playService) {
    onClose();
    _playService = playService ? playService : PlayService::find();
    if (!_playService)
        return;
    PlayService* service = _playService;
    _watchers << connect(service, &PlayService::currentSongChanged, this,
                         [this, service] { _fillLrc(*service->currentSong()); });
    _fillLrc(*service->currentSong());
    _watchers << connect(service, &PlayService::positionChanged, this,
                         [this, service] { _track(service->position()); });
}

void LrcService::onClose() {
    for (const QMetaObject::Connection& watcher : std::as_const(_watchers))
        disconnect(watcher);
    _watchers.clear();
    _playService = nullptr;
}

void LrcService::_fillLrc(const SongDetailBo& song) {
    if (!song.lrc || song.lrc->isEmpty()) {
        _setLines({LrcLineBo{std::chrono::microseconds(0), song.name},
                   LrcLineBo{std::chrono::microseconds(0), song.sn}},
                  false);
        return;
    }
    _setLines(_parse(*song.lrc), true);
}

void LrcService::_setLines(QList<LrcLineBo> lines, bool timed) {
    _timed = timed;
    _lines = std::move(lines);
    emit linesChanged();
    // A song without timed lyrics has no line being sung.
    if (!_timed)
        _setCurrentLine(LrcLineBo::empty());
}

QList<LrcLineBo> LrcService::_parse(const QString& lrc) {
    QList<LrcLineBo> lines;
    for (const QString& piece : lrc.split(QLatin1Char('\n'))) {
        if (!piece.startsWith(QLatin1Char('[')))
            continue;
        const qsizetype close = piece.indexOf(QLatin1Char(']'));
        if (close < 0)
            continue;
        const std::optional<std::chrono::microseconds> time = _parseDuration(piece.mid(1, close - 1));
        if (!time)
            continue;
        lines.append(LrcLineBo{*time, piece.mid(close + 1)});
    }
    return lines;
}

std::optional<std::chrono::microseconds> LrcService::_parseDuration(const QString& tag) {
    const QStringList fields = tag.split(QLatin1Char(':'));
    const qsizetype count = fields.size();
    qint64 hours = 0;
    qint64 minutes = 0;
    if (count >= 3) {
        const std::optional<qint64> value = wholeNumber(fields.at(count - 3));
        if (!value)
            return std::nullopt;
        hours = *value;
    }
    if (count >= 2) {
        const std::optional<qint64> value = wholeNumber(fields.at(count - 2));
        if (!value)
            return std::nullopt;
        minutes = *value;
    }
    bool ok = false;
    const double seconds = fields.last().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || std::abs(seconds) > maxSeconds)
        return std::nullopt;
    // std::llround rounds halves away from zero.
    const qint64 micros = std::llround(seconds * 1'000'000.0);
    return std::chrono::microseconds(hours * 3'600'000'000LL + minutes * 60'000'000LL + micros);
}

void LrcService::_track(std::chrono::microseconds position) {
    const LrcLineBo* kept = &LrcLineBo::empty();
    for (const LrcLineBo& line : std::as_const(_lines)) {
        if (line.time > position) {
            _setCurrentLine(*kept);
            return;
        }
        kept = &line;
    }
    // At or past the last line's time: that line is being sung (timed lyrics only; the name and
    // singer lines of a song without lyrics are never "sung").
    if (_timed && !_lines.isEmpty())
        _setCurrentLine(*kept);
}

void LrcService::_setCurrentLine(const LrcLineBo& line) {
    if (line == _currentLine)
        return;
    _currentLine = line;
    emit currentLineChanged();
}

int LrcService::currentIndex() const {
    for (int i = 0; i < _lines.size(); ++i) {
        if (_lines.at(i) == _currentLine)
            return i;
    }
    return -1;
}

QVariantList LrcService::linesForQml() const {
    QVariantList list;
    list.reserve(_lines.size());
    for (const LrcLineBo& line : _lines)
        list.append(QVariant::fromValue(line));
    return list;
}
