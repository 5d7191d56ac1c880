// Arbitrary reply bodies into the envelope and into every decoder of the API client. A
// decoder may refuse its input only with JsonDecodeError (the envelope also with
// Http200Error); anything else that escapes, any crash and any leak is a finding.

#include "api/ApiErrors.h"
#include "api/ReplyDecoders.h"
#include "api/ReplyEnvelope.h"
#include "api/bo/AlbumDetailBo.h"
#include "api/bo/HomeModule.h"
#include "api/bo/JsonRead.h"
#include "api/bo/LoginTcpBo.h"
#include "api/bo/MeAlbumBo.h"
#include "api/bo/SearchBo.h"
#include "api/bo/SingerDetailBo.h"
#include "api/bo/SongDetailBo.h"
#include "api/bo/VersionBo.h"
#include "api/bo/VipRecordBo.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

namespace {

template <class F> void attempt(F&& decode) {
    try {
        decode();
    } catch (const JsonDecodeError& error) {
        // Refusals must say what was wrong.
        if (error.message().isEmpty())
            __builtin_trap();
    }
}

template <class T, class D> void list(const QJsonObject& reply, D decode) {
    attempt([&] {
        const QList<T> items = JsonRead::list<T>(reply, QLatin1String("list"), decode);
        volatile qsizetype n = items.size();
        (void)n;
    });
}

void decodeAll(const QJsonObject& reply) {
    attempt([&] {
        const SongBo song = SongBo::fromJson(reply);
        // What the rest of the client does with a song: its text forms and its encoding.
        (void)song.idsText();
        (void)song.toString();
        const SongDetailBo copy = SongDetailBo::fromSong(song);
        if (copy.id != song.id || copy.vip)
            __builtin_trap();
    });
    attempt([&] { (void)SongDetailBo::fromJson(reply); });
    attempt([&] { (void)AlbumBo::fromJson(reply).idsText(); });
    attempt([&] { (void)AlbumDetailBo::fromJson(reply); });
    attempt([&] { (void)HomeModule::fromJson(reply); });
    attempt([&] { (void)ModuleItemBo::fromJson(reply); });
    attempt([&] { (void)JumpBo::fromJson(reply); });
    attempt([&] { (void)SearchBo::fromJson(reply); });
    attempt([&] { (void)SingerBo::fromJson(reply); });
    attempt([&] { (void)SingerDetailBo::fromJson(reply); });
    attempt([&] { (void)MeAlbumBo::fromJson(reply); });
    attempt([&] {
        const UserBo user = UserBo::fromJson(reply);
        if (!(UserBo::fromJson(user.toJson().toObject()) == user))
            __builtin_trap();
    });
    attempt([&] { (void)VersionBo::fromJson(reply); });
    attempt([&] { (void)VipRecordBo::fromJson(reply); });
    attempt([&] { (void)LoginTcpBo::fromJson(reply); });
    attempt([&] { (void)ReplyDecoders::albumNum(reply); });
    attempt([&] { (void)ReplyDecoders::isLike(reply); });
    attempt([&] { (void)ReplyDecoders::shareLink(reply); });
    attempt([&] { (void)ReplyDecoders::userInfo(reply); });
    list<SongBo>(reply, SongBo::fromJson);
    list<AlbumBo>(reply, AlbumBo::fromJson);
    list<HomeModule>(reply, HomeModule::fromJson);
    list<SingerBo>(reply, SingerBo::fromJson);
    list<MeAlbumBo>(reply, MeAlbumBo::fromJson);
    list<VipRecordBo>(reply, VipRecordBo::fromJson);
}

QString untranslated(const QString& key) {
    return key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const ReplyEnvelope envelope = ReplyEnvelope::read(body, untranslated);
        decodeAll(envelope.object);
    } catch (const Http200Error&) {
    } catch (const JsonDecodeError&) {
    }
    // The decoders also meet objects that the envelope would refuse.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject())
        decodeAll(document.object());
    return 0;
}
