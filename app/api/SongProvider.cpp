/*
 * Posts a song id to the song endpoints and decodes each reply into a playable detail, a like
 * flag, a share address or a list of new songs. detail() and isLike() set throwError and wrap
 * their call in quietly(), which awaits it, turns any exception into a warning that names the
 * path, and gives nothing in its place. download() reaches the only path that needForceLogin()
 * marks.
 */
#include "api/SongProvider.h"

#include "api/ApiLog.h"
#include "api/ReplyDecoders.h"

namespace {

// For the two operations that stay quiet: the failure goes to the log only.
template <class T> QCoro::Task<std::optional<T>> quietly(QCoro::Task<std::optional<T>> call, QString path) {
    // Holds whatever the awaited call threw, so that it can be described once the handler has
    // closed.
    std::exception_ptr failure;
    try {
        co_return co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    // The log line joins the failure's description with the path, e.g. "/pcsong/getPath", so that
    // the two silent calls can be told apart.
    qCWarning(lcApi).noquote() << describeFailure(failure, QStringLiteral("    at SongProvider(POST ") +
                                                               path + QStringLiteral(", not shown)"));
    co_return std::nullopt;
}

} // namespace

// Only download() posts to this path, so it alone asks for a sign-in.
bool SongProvider::needForceLogin(const QString& path) const {
    return path == QLatin1String("/download/getPath");
}

QCoro::Task<std::optional<SongDetailBo>> SongProvider::detail(QString songId) {
    const QString path = QStringLiteral("/pcsong/getPath");
    // The path is kept in a local because it is used twice: once for the request and once for the
    // log line.
    return quietly(postModel(SongDetailBo::fromJson, path,
                             {.body = OrderedJson{{QStringLiteral("id"), songId}}, .throwError = true}),
                   path);
}

QCoro::Task<std::optional<SongDetailBo>> SongProvider::download(QString songId) {
    return postModel(SongDetailBo::fromJson, QStringLiteral("/download/getPath"),
                     {.body = OrderedJson{{QStringLiteral("id"), songId}}});
}

QCoro::Task<std::optional<bool>> SongProvider::isLike(QString songId) {
    const QString path = QStringLiteral("/Palbum/isLikeMusic");
    return quietly(postModel(ReplyDecoders::isLike, path,
                             {.body = OrderedJson{{QStringLiteral("songid"), songId}}, .throwError = true}),
                   path);
}

QCoro::Task<std::optional<QString>> SongProvider::share(QString songId) {
    return postModel(ReplyDecoders::shareLink, QStringLiteral("/pcsong/sharing"),
                     {.body = OrderedJson{{QStringLiteral("songid"), songId}}});
}

QCoro::Task<std::optional<QList<SongBo>>> SongProvider::newSongs() {
    return postModel([](const QJsonObject& reply) { return parseList<SongBo>(reply, SongBo::fromJson); },
                     QStringLiteral("/pcsong/getNewSong"));
}
