/*
 * Ties each routed server request to its method, path and token rule in one constant table. find()
 * looks a route up by tag and method for sending. parseTag() turns a tag's text back into a
 * number, and isDispatchable() decides whether a reply with that number may be passed on.
 */
#include "game/server/ServerRoute.h"

#include <charconv>

namespace {

using eng::HttpMethod;

constexpr HttpMethod GET = HttpMethod::Get;
constexpr HttpMethod POST = HttpMethod::Post;
constexpr HttpMethod PUT = HttpMethod::Put;

// One row per tag, since find() stops at the first match. Two tags can share a path when their
// methods differ, as the user-stats pair does.
const ServerRoute kRoutes[] = {
    { REQ_REGISTER, POST, "/v1/user/register", false },
    { REQ_LOGIN, POST, "/v1/user/login", false },
    { REQ_FORGOT_PASSWORD, POST, "/v1/user/forgot-password", false },
    { REQ_RESET_PASSWORD, POST, "/v1/user/reset-password", false },
    { REQ_GET_TILES, GET, "/v1/tiles", true },
    { REQ_TILE_MINE, POST, "/v1/tile-mine", true },
    { REQ_UPDATE_USER_STATS, PUT, "/v1/user-stats", true },
    { REQ_UPDATE_TILE_PROPS, PUT, "/v1/tile-props", true },
    { REQ_GET_USER_STATS, GET, "/v1/user-stats", true },
    { REQ_TILE_REDISTRIBUTION, POST, "/v2/tile-redistribution", true },
    { REQ_CUSTOMER_SUPPORT, POST, "/v1/customer-support", true },
    { REQ_GET_GAME_DATA, GET, "/v1/game-data", true },
    { REQ_SHOP, POST, "/v1/shop", true },
    { REQ_UPDATE_USER, PUT, "/v1/user", true },
    { REQ_WITHDRAW_REQUEST, POST, "/v1/withdraw-request", true },
    { REQ_UPDATE_BAGPACK_ITEM, PUT, "/v1/bagpack-item", true },
    { REQ_GET_LEADERBOARD, GET, "/v1/leaderboard", true },
    { REQ_SOS_BUTTON, POST, "/v1/sos-button", true },
    { REQ_LAST_TILE_PROP_RECOVERY, POST, "/v1/last-tile-prop-recovery", true },
    { REQ_PROPER_EXIT, POST, "/v1/proper-exit", true },
    { REQ_NEW_MINE, POST, "/v2/new_mine", true },
    { REQ_DIE_USER, POST, "/v1/die-user", true },
    { REQ_COLLECT_BAG, POST, "/v1/collect-bag", true },
    { REQ_GET_MINERS, GET, "/v1/miners", true },
    { REQ_GET_HIRED_MINERS, GET, "/v2/hiredMiners", true },
    { REQ_HIRE_MINER, POST, "/v1/hire-miner", true },
    { REQ_RESET_SESSION, POST, "/v1/reset-session", true },
    { REQ_COMPLETE_HIRED_MINER, POST, "/v1/user/completehiredMinor", true },
    { REQ_MAP_WITHDRAW_REQUEST, POST, "/v1/map-withdraw-request", true },
};

// isDispatchable() relies on these being the lowest and highest tag numbers; a request numbered
// outside them needs the limits moved.
constexpr int kFirstTag = REQ_REGISTER;
constexpr int kLastTag = REQ_MAP_WITHDRAW_REQUEST;

} // namespace

// The tag picks the row and the method must then agree: REQ_REGISTER with GET gives null.
const ServerRoute* ServerRoute::find(ServerRequest tag, eng::HttpMethod method)
{
    for (const ServerRoute& route : kRoutes)
        if (route.tag == tag)
            return route.method == method ? &route : nullptr;
    return nullptr;
}

bool ServerRoute::isDispatchable(int tag)
{
    return tag >= kFirstTag && tag <= kLastTag && tag != REQ_RESERVED_1;
}

// The whole text must be a number: "12" gives 12, while "12a", " 12", an empty text and a value
// too big for int give -1.
int ServerRoute::parseTag(const std::string& text)
{
    int tag = -1;
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, tag);
    return error == std::errc() && last == end ? tag : -1;
}
