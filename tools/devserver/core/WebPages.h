#pragma once

#include <QByteArray>
#include <QString>
#include <QUrlQuery>
#include <optional>

// The small web site that the client opens in the browser: help, privacy, user and member
// agreements, the public site's front page, the download page, the pages that banners link
// to and the share pages.
namespace WebPages {

std::optional<QByteArray> page(const QString& path, const QUrlQuery& query, const QString& base);

} // namespace WebPages
