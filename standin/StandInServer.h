#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace standin {

class AccountBook;
struct PlayerGame;
struct Reply;
class RequestBody;

// The local stand-in of the game server, for trying the game on one machine: it
// answers the game's REST routes on 127.0.0.1 from accounts and games kept in
// an SQLite file in its own folder. It is not the game's server.
class StandInServer {
public:
    struct Settings {
        // Made (0700) when missing; holds the database.
        std::string folder;
        // The key every request must carry; made and kept in the database when empty.
        std::string apiKey;
        // 0: a free port.
        int port { 0 };
        // Serves GET /test/one-time-code?email=ADDRESS, the last code sent there, for the tests' roads.
        bool testRoutes { false };
        // Milliseconds since 1970; the system clock unless given.
        std::function<std::int64_t()> clock;
        // Where the stand-in's console lines go (its own, never the game's log).
        std::function<void(const std::string&)> console;
    };

    // Opens the database and starts listening; throws std::runtime_error when it cannot.
    explicit StandInServer(Settings settings);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    int port() const { return m_port; }
    std::string baseUrl() const;
    const std::string& apiKey() const { return m_settings.apiKey; }
    void stop();

    // The database file in the folder.
    static std::string databasePath(const std::string& folder);
    // The text the stand-in says first, at start and in the README's words.
    static const char* notTheGameServer();

private:
    struct Code {
        std::string digest;
        std::int64_t expiresMs { 0 };
        int attemptsLeft { 0 };
        std::string userName;
        std::string referralCode;
    };
    struct Context;
    using Handler = Reply (StandInServer::*)(Context&);
    struct Route {
        const char* method;
        const char* path;
        bool signedIn;
        Handler handler;
    };

    static const Route* findRoute(const std::string& method, const std::string& path);
    void handle(const httplib::Request& request, httplib::Response& response);
    Reply dispatch(const Route& route, const httplib::Request& request);
    void say(const std::string& line) const;
    std::int64_t now() const;

    std::string sendCode(const std::string& purpose, const std::string& email, Code code);
    bool checkCode(const std::string& purpose, const std::string& email, const std::string& code, Code* pending);
    std::string signIn(long long accountId);

    Reply signUp(Context& context);
    Reply login(Context& context);
    Reply forgotPassword(Context& context);
    Reply resetPassword(Context& context);
    Reply tiles(Context& context);
    Reply dig(Context& context);
    Reply updateUserStats(Context& context);
    Reply tileProps(Context& context);
    Reply userStats(Context& context);
    Reply newGame(Context& context);
    Reply support(Context& context);
    Reply gameData(Context& context);
    Reply shop(Context& context);
    Reply updateUser(Context& context);
    Reply withdraw(Context& context);
    Reply backpack(Context& context);
    Reply leaderboard(Context& context);
    Reply sos(Context& context);
    Reply lastTileRecovery(Context& context);
    Reply properExit(Context& context);
    Reply newMine(Context& context);
    Reply die(Context& context);
    Reply collectBag(Context& context);
    Reply miners(Context& context);
    Reply hiredMiners(Context& context);
    Reply hire(Context& context);
    Reply resetSession(Context& context);
    Reply completeHire(Context& context);
    Reply treasureMap(Context& context);

    Settings m_settings;
    std::unique_ptr<AccountBook> m_book;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port { 0 };
    std::mutex m_mutex;
    std::map<std::string, Code> m_codes;
    std::map<std::string, std::string> m_lastCodes;
};

} // namespace standin
