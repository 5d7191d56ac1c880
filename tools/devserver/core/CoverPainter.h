#pragma once

#include <QImage>
#include <QSize>

// Generated pictures: album covers, singer portraits, banners, avatars and the scan-help
// pages. Shapes only, no text, so no font is needed and every seed gives a different picture.
namespace CoverPainter {

enum class Kind { Album, Singer, Banner, Avatar, Backdrop };

QImage paint(Kind kind, int seed, QSize size);

// The three scan-help pictures: the app open on a phone, the phone scanning a code, and the
// confirmation.
QImage scanHelp(int step, QSize size);

} // namespace CoverPainter
