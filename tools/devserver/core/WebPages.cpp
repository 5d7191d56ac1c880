#include "WebPages.h"

#include "VersionAnswer.h"

namespace WebPages {
namespace {

QByteArray document(const QString& title, const QString& body, const QString& lang = QStringLiteral("en")) {
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width\">"
               "<title>%2</title><style>body{font-family:sans-serif;max-width:40em;margin:2em auto;"
               "padding:0 1em;line-height:1.5}</style></head>\n<body><h1>%2</h1>\n%3\n"
               "<p><small>Tavelo demo service</small></p></body></html>\n")
        .arg(lang, title.toHtmlEscaped(), body)
        .toUtf8();
}

QString paragraph(const QString& text) {
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

std::optional<QByteArray> page(const QString& path, const QUrlQuery& query, const QString& base) {
    if (path == QLatin1String("/"))
        return document(
            QStringLiteral("Tavelo"),
            paragraph(QStringLiteral("Mongolian music, written the way it is read: top to bottom.")) +
                QStringLiteral("<p><a href=\"%1\">Download Tavelo</a> · <a href=\"/help\">Help</a></p>")
                    .arg(QLatin1String(VersionAnswer::pagePath)));
    if (path == QLatin1String("/help"))
        return document(
            QStringLiteral("Help"),
            paragraph(QStringLiteral("Scan the code in the sign-in window with the Tavelo phone app to "
                                     "sign in. Search with the on-screen Mongolian keyboard.")));
    if (path == QLatin1String("/privacy_v2.html"))
        return document(
            QStringLiteral("Privacy policy"),
            paragraph(QStringLiteral("The demo service keeps what you like and the albums you make in its "
                                     "own folder on this computer. Nothing leaves this computer.")));
    if (path == QLatin1String("/help/user"))
        return document(QStringLiteral("User agreement"),
                        paragraph(QStringLiteral("This is the user agreement of the Tavelo demo service.")));
    if (path == QLatin1String("/help/memberagreement_cn"))
        return document(QStringLiteral("会员协议"), paragraph(QStringLiteral("这是演示服务的会员协议。")),
                        QStringLiteral("zh"));
    if (path == QLatin1String(VersionAnswer::pagePath))
        return document(
            QStringLiteral("Download Tavelo"),
            QStringLiteral("<ul><li><a href=\"%1\">Windows</a></li><li><a href=\"%2\">macOS</a></li></ul>")
                .arg(QLatin1String(VersionAnswer::installerPath),
                     QLatin1String(VersionAnswer::diskImagePath)));
    if (path == QLatin1String("/event/naadam"))
        return document(QStringLiteral("Naadam"),
                        paragraph(QStringLiteral("Songs for the summer festival.")));
    if (path == QLatin1String("/vip/center")) {
        const QString user = query.queryItemValue(QStringLiteral("userid"), QUrl::FullyDecoded);
        return document(QStringLiteral("Membership"),
                        paragraph(user.isEmpty() ? QStringLiteral("Nobody is signed in.")
                                                 : QStringLiteral("Membership of user %1.").arg(user)));
    }
    if (path == QLatin1String("/share/song") || path == QLatin1String("/share/album")) {
        const QString id = query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
        return document(
            QStringLiteral("Shared from Tavelo"),
            paragraph(QStringLiteral("Someone shared %1 %2 with you.")
                          .arg(path.endsWith(QLatin1String("song")) ? QStringLiteral("song")
                                                                    : QStringLiteral("album"),
                               id)) +
                QStringLiteral("<p>Open it in Tavelo: <code>%1</code></p>").arg(base.toHtmlEscaped()));
    }
    return std::nullopt;
}

} // namespace WebPages
