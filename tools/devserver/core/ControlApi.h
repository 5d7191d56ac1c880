#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"

class DevServer;

// Test controls under a path prefix that no client uses: loopback only, and only with the
// admin token printed at start-up ("Authorization: Bearer TOKEN").
class ControlApi {
public:
    static constexpr const char* prefix = "/__devserver/";

    explicit ControlApi(DevServer& server);

    static bool isControlPath(const QString& path);
    HttpResponse handle(const HttpRequest& request, bool loopbackPeer);

private:
    HttpResponse _dispatch(const QString& name, const HttpRequest& request);

    DevServer& _server;
};
