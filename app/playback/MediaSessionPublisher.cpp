#include "playback/MediaSessionPublisher.h"

#include "mediasession/BaseAudioHandler.h"
#include "mediasession/MediaControls.h"
#include "playback/PlayService.h"

#include "mongol/MenkUnicode.h"

using namespace std::chrono_literals;

namespace {

using mediasession::RepeatMode;
using mediasession::ShuffleMode;

// The desktop shows titles with ordinary fonts, which know Unicode Mongolian, not Menk codes.
QString toSystemText(const QString& menk) {
    return MenkUnicode::toUnicode(menk);
}

RepeatMode repeatModeOf(PlayMode mode) {
    return mode == PlayMode::single ? RepeatMode::one : RepeatMode::all;
}

ShuffleMode shuffleModeOf(PlayMode mode) {
    return mode == PlayMode::random ? ShuffleMode::all : ShuffleMode::none;
}

// The mode a repeat request leads to from `current` (the table is in the header).
PlayMode playModeFor(RepeatMode repeat, PlayMode current) {
    if (repeat == RepeatMode::one)
        return PlayMode::single;
    return current == PlayMode::single ? PlayMode::loop : current;
}

PlayMode playModeFor(ShuffleMode shuffle, PlayMode current) {
    if (shuffle == ShuffleMode::all)
        return PlayMode::random;
    return current == PlayMode::random ? PlayMode::loop : current;
}

// The session's commands, done as the playing bar does them.
class PlayServiceControls final : public mediasession::MediaControls {
public:
    explicit PlayServiceControls(PlayService& service)
        : _service(service) {}

    void play() override {
        if (!_service.isPlaying())
            _service.playOrPauseNow();
    }
    void pause() override {
        if (_service.isPlaying())
            _service.playOrPauseNow();
    }
    void playPause() override { _service.playOrPauseNow(); }
    void stop() override {
        // The engine keeps the song, paused at its start: playing again starts it from there.
        pause();
        _service.seek(0us);
    }
    void skipToNext() override { _service.playNext(); }
    void skipToPrevious() override { _service.playPrevious(); }
    void seek(std::chrono::microseconds position) override { _service.seek(position); }
    void setVolume(double volume) override { _service.setVolume(volume); }
    void setRepeatMode(RepeatMode mode) override { _changeModeTo(playModeFor(mode, _service.playMode())); }
    void setShuffleMode(ShuffleMode mode) override { _changeModeTo(playModeFor(mode, _service.playMode())); }

private:
    // The mode button's own step, as often as it takes: the order is rebuilt as for a click.
    void _changeModeTo(PlayMode mode) {
        for (int step = 0; step < 3 && _service.playMode() != mode; ++step)
            _service.changeMode();
    }

    PlayService& _service;
};

// How long the engine plays a newly loaded song before its length counts as reported: the
// engine reports a length only when it differs from the last song's, and it does so at load.
constexpr std::chrono::microseconds lengthSettled = 250ms;

} // namespace

MediaSessionPublisher::MediaSessionPublisher(PlayService& service, mediasession::BaseAudioHandler& handler,
                                             QUrl defaultPicture, QObject* parent)
    : QObject(parent)
    , _service(service)
    , _handler(handler)
    , _boundHandler(&handler)
    , _controls(std::make_unique<PlayServiceControls>(service))
    , _defaultPicture(std::move(defaultPicture)) {
    connect(&_service, &PlayService::playingListChanged, this, &MediaSessionPublisher::_onQueueChanged);
    connect(&_service, &PlayService::currentSongChanged, this, &MediaSessionPublisher::_onCurrentSongChanged);
    connect(&_service, &PlayService::playerStateChanged, this, &MediaSessionPublisher::_onPlayerStateChanged);
    connect(&_service, &PlayService::durationChanged, this, &MediaSessionPublisher::_onDurationChanged);
    connect(&_service, &PlayService::positionChanged, this, &MediaSessionPublisher::_onPositionChanged);
    connect(&_service, &PlayService::volumeChanged, this, &MediaSessionPublisher::_publishOptions);
    connect(&_service, &PlayService::playModeChanged, this, &MediaSessionPublisher::_publishOptions);
    _publishOptions();
    _handler.setControls(_controls.get());
}

MediaSessionPublisher::~MediaSessionPublisher() {
    if (_boundHandler && _boundHandler->controls() == _controls.get())
        _boundHandler->setControls(nullptr);
}

void MediaSessionPublisher::_onQueueChanged() {
    const PlayService::SongList queue = _service.playingList();
    QList<mediasession::MediaItem> items;
    items.reserve(queue->size());
    for (const SongBo& song : *queue)
        items.append(_mediaItem(song, false));
    _handler.updateQueue(items);
}

void MediaSessionPublisher::_onCurrentSongChanged() {
    mediasession::MediaItem item = _mediaItem(*_service.currentSong(), true);
    if (_engineHoldsCurrentSong())
        item.duration = _service.duration();
    _handler.updateMediaItem(item);
    // Says "playing" whatever the engine does: the next state change puts it right.
    _publishPlaybackState(true);
}

void MediaSessionPublisher::_onPlayerStateChanged() {
    _publishPlaybackState(_service.playerState() == PlayerState::playing);
}

void MediaSessionPublisher::_onDurationChanged() {
    _publishPlaybackState(_handler.playbackState().playing);
    // A length reported while the engine still holds the song before is that song's.
    if (_engineHoldsCurrentSong())
        _publishLength();
}

void MediaSessionPublisher::_onPositionChanged() {
    // Until the engine holds the current song its reports are the last song's.
    if (!_engineHoldsCurrentSong())
        return;
    const std::optional<mediasession::MediaItem>& item = _handler.mediaItem();
    if (item && !item->duration && _service.position() >= lengthSettled)
        _publishLength();
    _publishPlaybackState(_handler.playbackState().playing);
}

void MediaSessionPublisher::_publishLength() {
    std::optional<mediasession::MediaItem> item = _handler.mediaItem();
    if (!item || item->duration == _service.duration())
        return;
    item->duration = _service.duration();
    _handler.updateMediaItem(*item);
}

bool MediaSessionPublisher::_engineHoldsCurrentSong() const {
    const QString& id = _service.currentSong()->id;
    return !id.isEmpty() && _service.loadedSongId() == id;
}

void MediaSessionPublisher::_publishPlaybackState(bool playing) {
    using mediasession::MediaAction;
    const bool held = _engineHoldsCurrentSong();
    mediasession::PlaybackState state;
    state.controls = {{MediaAction::skipToPrevious, QStringLiteral("Previous")},
                      {MediaAction::pause, QStringLiteral("Pause")},
                      {MediaAction::stop, QStringLiteral("Stop")},
                      {MediaAction::play, QStringLiteral("Play")},
                      {MediaAction::skipToNext, QStringLiteral("Next")}};
    // The service seeks only within a song the engine holds.
    if (held)
        state.systemActions = {MediaAction::seek, MediaAction::seekForward, MediaAction::seekBackward};
    state.compactActionIndices = {0, 1, 3};
    if (!held)
        state.processingState = mediasession::ProcessingState::loading;
    else if (_service.playerState() == PlayerState::completed)
        state.processingState = mediasession::ProcessingState::completed;
    else
        state.processingState = mediasession::ProcessingState::ready;
    state.playing = playing;
    // A song the engine has not taken yet starts at its beginning; the position the service shows
    // until then is the last song's.
    state.updatePosition = held ? _service.position() : std::chrono::microseconds(0);
    _handler.setPlaybackState(state);
}

void MediaSessionPublisher::_publishOptions() {
    mediasession::PlaybackOptions options;
    options.volume = _service.volume();
    options.repeatMode = repeatModeOf(_service.playMode());
    options.shuffleMode = shuffleModeOf(_service.playMode());
    _handler.setPlaybackOptions(options);
}

mediasession::MediaItem MediaSessionPublisher::_mediaItem(const SongBo& song, bool withPicture) const {
    mediasession::MediaItem item;
    item.id = song.id;
    item.title = toSystemText(song.name);
    item.artist = toSystemText(song.sn);
    item.artUri = withPicture && song.photos ? QUrl(*song.photos) : _defaultPicture;
    item.playable = true;
    return item;
}
