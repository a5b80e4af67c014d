#pragma once

#include "game/server/ServerRequest.h"

#include "engine/services/HttpRequest.h"

// Where a request goes: the tag alone fixes the method, the path and whether the
// sign-in token goes with it. The reserved tags have no route.
struct ServerRoute {
    ServerRequest tag;
    eng::HttpMethod method;
    const char* path;
    // The account requests are made before there is a token (or to replace it),
    // so they never carry one.
    bool sendsAuthorization;

    // Null when the tag has no path under that method.
    static const ServerRoute* find(ServerRequest tag, eng::HttpMethod method);
    // Whether a reply with this tag may be handed on as data.
    static bool isDispatchable(int tag);
    // The "%i" text of a tag, and back (-1 when the text is no tag number).
    static int parseTag(const std::string& text);
};
