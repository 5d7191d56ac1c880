#pragma once

#include "HttpRequest.h"

#include <QByteArray>
#include <QString>

// Reads one request from the front of a buffer. The caller keeps the bytes in its socket
// until a whole request is there, so that an upgrade request can still be handed on untouched.
class HttpRequestParser {
public:
    enum class Status { Incomplete, Complete, Error };

    static constexpr qsizetype maxHeadSize = 32 * 1024;
    static constexpr qsizetype maxBodySize = 1024 * 1024;

    struct Result {
        Status status = Status::Incomplete;
        HttpRequest request;
        qsizetype headSize = 0;  // bytes of request line and headers, blank line included; set
                                 // also when only the body is still missing
        qsizetype totalSize = 0; // head plus body: what to consume when Complete
        int errorStatus = 0;     // HTTP status to answer with when Error
        QString error;
    };

    static Result parse(QByteArrayView data);
};
