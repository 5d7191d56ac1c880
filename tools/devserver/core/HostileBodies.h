#pragma once

#include "FaultTable.h"
#include "HttpResponse.h"

#include <QByteArray>

class QWebSocket;

// The answers of the hostile faults, made as the client reads them so that the service itself
// stays small whatever it sends: a body that never ends (or ends after a given size), a gzip
// body that inflates to far more than it costs to send, an SVG document as a picture, and one
// huge message on a login socket.
namespace HostileBodies {

// Starts like a list reply and goes on with list items: `fault.bytes` in all, or for ever.
HttpResponse endless(const Fault& fault);

// `plain` gzipped (Content-Encoding: gzip). With `fault.bytes` larger than `plain`, JSON
// whitespace comes first so that the body inflates to that size, at about `fault.ratio`
// inflated bytes per byte sent (under the decompressors' bomb guards when asked) and stays
// the same JSON once inflated.
HttpResponse gzip(const QByteArray& plain, const QByteArray& contentType, const Fault& fault);

// The document of an SVG picture fault: the one given, or a plain square.
QByteArray svg(const Fault& fault);

// Sends one text message of `fault.bytes` bytes, a code message (type 0) with a huge content,
// in frames of `fault.frameBytes` (one frame when 0).
void sendBigFrame(QWebSocket* socket, const Fault& fault);

} // namespace HostileBodies
