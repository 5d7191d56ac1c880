#pragma once

#include "api/bo/SongDetailBo.h"
#include "kit/Closable.h"
#include "playback/LrcLineBo.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

class PlayService;
class QQmlEngine;
class QJSEngine;

// The lyrics of the current song as timed lines, and the line being sung.
class LrcService : public QObject, public kit::Closable {
    Q_OBJECT
    // For QML through PlaybackQmlSingletons.h.
    Q_PROPERTY(QVariantList lines READ linesForQml NOTIFY linesChanged)
    Q_PROPERTY(LrcLineBo currentLine READ currentLine NOTIFY currentLineChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentLineChanged)

public:
    explicit LrcService(QObject* parent = nullptr);
    ~LrcService() override;

    static LrcService* find();
    static LrcService* create(QQmlEngine*, QJSEngine*);

    // Follows `playService` (the registered one when null) from now on.
    void start(PlayService* playService = nullptr);
    void onClose() override;

    const QList<LrcLineBo>& lines() const { return _lines; }
    const LrcLineBo& currentLine() const { return _currentLine; }
    // The first line equal to the current one, or -1.
    int currentIndex() const;
    QVariantList linesForQml() const;

    // Shows the lyrics of `song` (its name and singer when it has none).
    void fillLrc(const SongDetailBo& song) { _fillLrc(song); }
    // Sets the line being sung at `position`.
    void track(std::chrono::microseconds position) { _track(position); }
    // The timed lines of an LRC text, in the order of the text. Lines without a readable time
    // tag (blank, untimed, unclosed, or a tag such as "ti:" that is no time) are left out.
    static QList<LrcLineBo> parse(const QString& lrc) { return _parse(lrc); }
    // "mm:ss.xx", "h:mm:ss.xx" or "ss.xx"; nothing when a field is not a number.
    static std::optional<std::chrono::microseconds> parseDuration(const QString& tag) {
        return _parseDuration(tag);
    }

signals:
    void linesChanged();
    void currentLineChanged();

private:
    void _fillLrc(const SongDetailBo& song);
    static QList<LrcLineBo> _parse(const QString& lrc);
    static std::optional<std::chrono::microseconds> _parseDuration(const QString& tag);
    void _track(std::chrono::microseconds position);
    void _setLines(QList<LrcLineBo> lines, bool timed);
    void _setCurrentLine(const LrcLineBo& line);

    PlayService* _playService = nullptr;
    QList<LrcLineBo> _lines;
    bool _timed = false;
    LrcLineBo _currentLine;
    QList<QMetaObject::Connection> _watchers;
};
