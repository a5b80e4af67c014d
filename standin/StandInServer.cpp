#include "standin/StandInServer.h"

#include "standin/AccountBook.h"
#include "standin/Catalogue.h"
#include "standin/MineRules.h"
#include "standin/PlayerGame.h"
#include "standin/Reply.h"
#include "standin/RequestBody.h"
#include "standin/Secrets.h"
#include "standin/TownRules.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace standin {

namespace {

const char* const kHost = "127.0.0.1";
// httplib refuses a request with a body above these 65536 bytes, so it reaches no handler.
constexpr std::size_t kLargestBody = 64 * 1024;
// 900000 milliseconds, the unit of now(), to which it is added.
constexpr std::int64_t kCodeLifetimeMs = 15 * 60 * 1000;
constexpr int kCodeAttempts = 5;
constexpr std::size_t kCodeDigits = 6;
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kShortestPassword = 6;
constexpr std::size_t kLongestText = 200;
constexpr int kRankingSize = 20;
constexpr double kReferralCoins = 100;
// The name under which the account book keeps a generated key; under another name the kept key
// would not be found and a new one would be made.
constexpr const char* kApiKeySetting = "api_key";

// The game's own texts for its replies.
constexpr const char* kSignUpSuccess = "Email verified successfully";
constexpr const char* kLoginSuccess = "Logged in successfully.";
constexpr const char* kWithdrawalCodeSent = "OTP to verify Satoshi withdrawl request has been sent to your email address.";

std::string lowerCase(std::string text)
{
    // std::tolower is undefined for negative values, so bytes above 127 must reach it as unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    // For "  ab " the first kept position is 2 and the last is 3, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// An address with one '@', something before it and a dot after it.
std::optional<std::string> emailOf(const RequestBody& body)
{
    const std::optional<std::string> text = body.text("email");
    if (!text)
        return std::nullopt;
    const std::string email = lowerCase(trimmed(*text));
    const std::size_t at = email.find('@');
    if (email.size() > 254 || at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos
        || email.find('.', at) == std::string::npos || email.find_first_of(" \t\r\n") != std::string::npos)
        return std::nullopt;
    return email;
}

// Gives the trimmed text of a member, or nullopt when it is missing, blank or too long. The limit
// counts bytes and is tested before trimming, so surrounding blanks count towards the 200.
std::optional<std::string> shortText(const RequestBody& body, const char* key)
{
    const std::optional<std::string> text = body.text(key);
    if (!text || trimmed(*text).empty() || text->size() > kLongestText)
        return std::nullopt;
    return trimmed(*text);
}

// Another player's address, shown on the leaderboard only as its first letter and its domain.
std::string maskedEmail(const std::string& email)
{
    const std::size_t at = email.find('@');
    return at == std::string::npos || at == 0 ? "***" : email.substr(0, 1) + "***" + email.substr(at);
}

// The token is passed in beside the account because the book is given only its digest: this object
// is how the player gets the token itself.
picojson::object userObject(const AccountBook::Account& account, const std::string& token)
{
    picojson::object user;
    user["token"] = picojson::value(token);
    user["userName"] = picojson::value(account.userName);
    user["email"] = picojson::value(account.email);
    user["referralCode"] = picojson::value(account.referralCode);
    return user;
}

std::string newReferralCode()
{
    std::string code = "KRV-";
    static const char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // The alphabet holds 32 characters, without I, O, 0 and 1; sizeof also counts the closing
    // zero, hence the - 1.
    for (int i = 0; i < 6; ++i)
        code += kLetters[Secrets::randomBelow(sizeof kLetters - 1)];
    return code;
}

// A key of the shape the game expects: six capitals, '_', 41 lower-case letters or digits, '_', five capitals.
std::string newApiKey()
{
    auto letters = [](const char* alphabet, std::size_t size, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += alphabet[Secrets::randomBelow(static_cast<unsigned>(size))];
        return text;
    };
    static const char kCapitals[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const char kLower[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The key is 6 + 1 + 41 + 1 + 5 = 54 characters long.
    return letters(kCapitals, sizeof kCapitals - 1, 6) + "_" + letters(kLower, sizeof kLower - 1, 41) + "_"
        + letters(kCapitals, sizeof kCapitals - 1, 5);
}

// randomBelow excludes its bound, so a seed lies between 0 and 4294967294.
std::uint32_t newSeed()
{
    return Secrets::randomBelow(0xffffffffu);
}

// Each folder made on the way is the player's alone (0700); one that exists is left as it is.
void makePrivateFolder(const std::filesystem::path& folder)
{
    std::error_code failure;
    // Ends the recursion: at the first folder that exists, or at an empty path, which is what the
    // parent of a relative single name is.
    if (folder.empty() || std::filesystem::is_directory(folder, failure))
        return;
    // mkdir makes one level at a time, so the parent has to be there first.
    makePrivateFolder(folder.parent_path());
    // A failed mkdir is accepted if the folder is there by now. That covers another process making
    // it in between, and a path such as "x/", whose parent "x" was just made by the call above.
    if (::mkdir(folder.c_str(), 0700) != 0 && !std::filesystem::is_directory(folder, failure))
        throw std::runtime_error("cannot make the folder " + folder.string());
}

// SQLite gives its journal the database file's mode, so the file is made 0600 before it opens it.
void makePrivateFile(const std::string& path)
{
    // The mode counts only when the file is created, and without O_TRUNC an existing database
    // keeps its content.
    const int descriptor = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (descriptor < 0)
        throw std::runtime_error("cannot make " + path);
    ::close(descriptor);
}

} // namespace

// What one request carries to its handler. dispatch fills it, and it lives no longer than that
// call.
struct StandInServer::Context {
    RequestBody body;
    std::string query;
    // Empty in the handlers of routes that need no sign-in; set in all others.
    std::optional<AccountBook::Account> account;
    // Points to a local variable of dispatch, so a handler must not keep it. It is null on routes
    // that need no sign-in.
    PlayerGame* game { nullptr };
};

const char* StandInServer::notTheGameServer()
{
    return "a local stand-in of the game server, for trying the game on this machine: not the game's server";
}

std::string StandInServer::databasePath(const std::string& folder)
{
    return (std::filesystem::path(folder) / "stand-in.sqlite").string();
}

// Both method and path must match exactly, so a known path with another method gives nullptr, just
// like an unknown path. The table is static, which keeps the returned pointer valid after the
// call.
const StandInServer::Route* StandInServer::findRoute(const std::string& method, const std::string& path)
{
    // The third column tells whether dispatch must find an account first. A handler that uses
    // context.account or context.game needs true there, since both are unset otherwise.
    static const Route kRoutes[] {
        { "POST", "/v1/user/register", false, &StandInServer::signUp },
        { "POST", "/v1/user/login", false, &StandInServer::login },
        { "POST", "/v1/user/forgot-password", false, &StandInServer::forgotPassword },
        { "POST", "/v1/user/reset-password", false, &StandInServer::resetPassword },
        { "GET", "/v1/tiles", true, &StandInServer::tiles },
        { "POST", "/v1/tile-mine", true, &StandInServer::dig },
        { "PUT", "/v1/user-stats", true, &StandInServer::updateUserStats },
        { "PUT", "/v1/tile-props", true, &StandInServer::tileProps },
        { "GET", "/v1/user-stats", true, &StandInServer::userStats },
        { "POST", "/v2/tile-redistribution", true, &StandInServer::newGame },
        { "POST", "/v1/customer-support", true, &StandInServer::support },
        { "GET", "/v1/game-data", true, &StandInServer::gameData },
        { "POST", "/v1/shop", true, &StandInServer::shop },
        { "PUT", "/v1/user", true, &StandInServer::updateUser },
        { "POST", "/v1/withdraw-request", true, &StandInServer::withdraw },
        { "PUT", "/v1/bagpack-item", true, &StandInServer::backpack },
        { "GET", "/v1/leaderboard", true, &StandInServer::leaderboard },
        { "POST", "/v1/sos-button", true, &StandInServer::sos },
        { "POST", "/v1/last-tile-prop-recovery", true, &StandInServer::lastTileRecovery },
        { "POST", "/v1/proper-exit", true, &StandInServer::properExit },
        { "POST", "/v2/new_mine", true, &StandInServer::newMine },
        { "POST", "/v1/die-user", true, &StandInServer::die },
        { "POST", "/v1/collect-bag", true, &StandInServer::collectBag },
        { "GET", "/v1/miners", true, &StandInServer::miners },
        { "GET", "/v2/hiredMiners", true, &StandInServer::hiredMiners },
        { "POST", "/v1/hire-miner", true, &StandInServer::hire },
        { "POST", "/v1/reset-session", true, &StandInServer::resetSession },
        { "POST", "/v1/user/completehiredMinor", true, &StandInServer::completeHire },
        { "POST", "/v1/map-withdraw-request", true, &StandInServer::treasureMap },
    };
    for (const Route& route : kRoutes)
        if (method == route.method && path == route.path)
            return &route;
    return nullptr;
}

// Once this returns, the server is accepting requests. It throws if the folder, the database file
// or the port cannot be had.
StandInServer::StandInServer(Settings settings)
    : m_settings(std::move(settings))
    , m_server(std::make_unique<httplib::Server>())
{
    // The order matters: the folder must exist before the file, and the file must have its private
    // mode before AccountBook opens it.
    makePrivateFolder(std::filesystem::absolute(m_settings.folder));
    const std::string database = databasePath(m_settings.folder);
    makePrivateFile(database);
    m_book = std::make_unique<AccountBook>(database);
    // A key from the settings wins and is not stored. Otherwise the kept key is used, so that it
    // stays the same from one start to the next, and one is made and kept at the first start.
    if (m_settings.apiKey.empty()) {
        const std::optional<std::string> kept = m_book->setting(kApiKeySetting);
        m_settings.apiKey = kept ? *kept : newApiKey();
        if (!kept)
            m_book->setSetting(kApiKeySetting, m_settings.apiKey);
    }

    // httplib only sees catch-all patterns; the real choice is made by findRoute, so unknown paths
    // get the same JSON form of reply as known ones.
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
    m_server->set_tcp_nodelay(true);
    m_server->set_payload_max_length(kLargestBody);
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    m_server->Put(".*", handler);
    m_server->Delete(".*", handler);
    // Port 0 lets the system choose a free port, and m_port then holds the chosen one. Both ways
    // of binding end in -1 on failure.
    m_port = m_settings.port == 0 ? m_server->bind_to_any_port(kHost)
                                  : (m_server->bind_to_port(kHost, m_settings.port) ? m_settings.port : -1);
    if (m_port <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1" + (m_settings.port ? ":" + std::to_string(m_settings.port) : ""));
    // The port is bound before the thread starts, so a port in use is reported by the constructor
    // and not lost in the thread.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Waits for the accept loop, so that a stop() right after construction meets a running server
    // and the join there can end.
    while (!m_server->is_running())
        std::this_thread::yield();
    say(std::string("korvel-stand-in: ") + notTheGameServer() + ".");
    say("korvel-stand-in: listening on " + baseUrl() + ", accounts and games in " + database);
}

StandInServer::~StandInServer()
{
    stop();
}

// Ends the accept loop, then waits for the thread, which uses the members of this object and must
// be over before they are destroyed. joinable() is false after the first join, so calling stop()
// and then destroying the object works.
void StandInServer::stop()
{
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

// Uses the port really bound, so it is right for a requested port 0 too.
std::string StandInServer::baseUrl() const
{
    return std::string("http://") + kHost + ":" + std::to_string(m_port);
}

// Does nothing without a console callback. Handlers call it while dispatch holds m_mutex, so the
// callback must not wait for another request to this server.
void StandInServer::say(const std::string& line) const
{
    if (m_settings.console)
        m_settings.console(line);
}

// Milliseconds since the epoch. A clock from the settings replaces the system's and must count in
// the same unit, as code expiry and the hire rules use the value directly and dig divides it by
// 1000.
std::int64_t StandInServer::now() const
{
    if (m_settings.clock)
        return m_settings.clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Gives every request a JSON reply: from the test route, from a route's handler, or a 500 or 404
// made here.
void StandInServer::handle(const httplib::Request& request, httplib::Response& response)
{
    Reply reply;
    // Stands before the route table, so it asks for neither the API key nor a token, and it exists
    // only when the settings turn test routes on.
    if (m_settings.testRoutes && request.method == "GET" && request.path == "/test/one-time-code") {
        std::lock_guard lock(m_mutex);
        // sendCode stores the code under the address as emailOf lower-cased it, so the parameter
        // needs the same treatment.
        const auto it = m_lastCodes.find(lowerCase(request.get_param_value("email")));
        picojson::object body;
        if (it != m_lastCodes.end())
            body["code"] = picojson::value(it->second);
        reply = it == m_lastCodes.end() ? Reply::refused("No code was sent there.") : Reply::ok(std::move(body));
    } else if (const Route* route = findRoute(request.method, request.path)) {
        // An exception leaves dispatch before it saves, so a signed-in player's game stays as it
        // was. The reason goes to the console, and the caller gets only a general text.
        try {
            reply = dispatch(*route, request);
        } catch (const std::exception& failure) {
            say(std::string("korvel-stand-in: ") + request.method + " " + request.path + " failed: " + failure.what());
            reply = Reply::refused("The stand-in could not do that.");
            reply.body["statusCode"] = picojson::value(500.0);
            reply.httpStatus = 500;
        }
    } else {
        reply = Reply::refused("No such route.");
        reply.body["statusCode"] = picojson::value(404.0);
        reply.httpStatus = 404;
    }
    response.status = reply.httpStatus;
    response.set_content(reply.json(), "application/json");
}

// Runs the checks from cheap to costly: the key and the body need no lock, the token needs the
// database. The handler runs only after all those its route asks for.
Reply StandInServer::dispatch(const Route& route, const httplib::Request& request)
{
    if (!Secrets::sameText(request.get_header_value("apiKey"), m_settings.apiKey))
        return Reply::unauthorized("Invalid API key.");
    // A GET's body is ignored: the empty text parses as an empty object, so handlers can query the
    // body without a special case.
    std::optional<RequestBody> body = RequestBody::parse(request.method == "GET" ? std::string() : request.body);
    if (!body)
        return Reply::badRequest("The request's body is not a JSON object.");
    // For the target "/v1/tiles?page=2" the query is "page=2"; without a '?' it is empty.
    Context context { *body, request.target.find('?') == std::string::npos ? "" : request.target.substr(request.target.find('?') + 1), {}, nullptr };

    // Held until the game is saved. Otherwise two requests of one player could load the same game,
    // and the later save would undo the earlier one's change.
    std::lock_guard lock(m_mutex);
    if (!route.signedIn)
        return (this->*route.handler)(context);
    const std::string token = request.get_header_value("authorization");
    // The book knows tokens by their digest only, so the header's token is digested before the
    // lookup. A missing header skips the lookup.
    context.account = token.empty() ? std::nullopt : m_book->byTokenDigest(Secrets::digest(token));
    if (!context.account)
        return Reply::unauthorized("Your session has ended. Please sign in again.");
    PlayerGame game = PlayerGame::fromJson(m_book->game(context.account->id), newSeed());
    context.game = &game;
    Reply reply = (this->*route.handler)(context);
    // This runs after any handler that returns, whether it succeeded or refused, so handlers
    // change the game in place and need not save it.
    m_book->saveGame(context.account->id, game.toJson(), game.minedTiles);
    return reply;
}

// Makes a code for one purpose and address and fills in the digest, expiry and attempts. What the
// caller put into the other fields stays with the code until checkCode hands it back.
std::string StandInServer::sendCode(const std::string& purpose, const std::string& email, Code code)
{
    const std::string digits = Secrets::randomDigits(kCodeDigits);
    code.digest = Secrets::digest(digits);
    code.expiresMs = now() + kCodeLifetimeMs;
    code.attemptsLeft = kCodeAttempts;
    // The purpose is part of the key, so a code for a withdrawal cannot set a new password. A
    // second request for the same purpose replaces the first code and starts the attempts afresh.
    m_codes[purpose + " " + email] = code;
    // Keyed by address alone, so the test route gives the latest code whatever its purpose.
    if (m_settings.testRoutes)
        m_lastCodes[email] = digits;
    // No mail is sent, so the console line is how the player learns the code.
    say("korvel-stand-in: the one-time code for " + purpose + " of " + email + " is " + digits
        + " (the game's server would mail it)");
    return digits;
}

// Tells whether the code is the pending one, and uses it up if so. Callers therefore make their
// other checks on the input first, so that a simple mistake does not cost the player the code.
bool StandInServer::checkCode(const std::string& purpose, const std::string& email, const std::string& code, Code* pending)
{
    const auto it = m_codes.find(purpose + " " + email);
    // A code is still good in the very millisecond it expires; one millisecond later it is
    // refused.
    if (it == m_codes.end() || it->second.expiresMs < now())
        return false;
    if (!Secrets::sameText(Secrets::digest(code), it->second.digest)) {
        // With 5 attempts, the fifth wrong code removes the entry, and from then on the right one
        // is refused too.
        if (--it->second.attemptsLeft <= 0)
            m_codes.erase(it);
        return false;
    }
    // The entry has to be copied before the erase below, which invalidates the iterator.
    if (pending)
        *pending = it->second;
    m_codes.erase(it);
    return true;
}

// Makes a token of 64 hexadecimal digits, stores its digest for the account and returns the token
// itself, which cannot be had from the book later.
std::string StandInServer::signIn(long long accountId)
{
    const std::string token = Secrets::randomHex(kTokenBytes);
    m_book->setTokenDigest(accountId, Secrets::digest(token));
    return token;
}

// Serves both steps of signing up. Without a "token" member it checks the name and referral and
// sends a code; with one it checks the code and makes the account.
Reply StandInServer::signUp(Context& context)
{
    const std::optional<std::string> email = emailOf(context.body);
    if (!email)
        return Reply::badRequest("Please enter a valid e-mail address.");
    if (!context.body.has("token")) {
        const std::optional<std::string> userName = shortText(context.body, "userName");
        if (!userName)
            return Reply::badRequest("Please enter a user name.");
        if (m_book->byEmail(*email))
            return Reply::refused("An account with this e-mail address exists already. Please log in.");
        const std::string referral = context.body.text("referralCode").value_or("");
        if (!referral.empty() && !m_book->byReferralCode(referral))
            return Reply::refused("That referral code is not known.");
        // The name and referral code wait with the one-time code, so the second step needs only
        // the address, the code and the password. sendCode overwrites the first three fields.
        sendCode("sign-up", *email, Code { {}, 0, 0, *userName, referral });
        return Reply::ok("A one-time code was sent to your e-mail address.");
    }
    const std::optional<std::string> code = context.body.text("token");
    const std::optional<std::string> password = context.body.text("password");
    if (!code || !password)
        return Reply::badRequest("The code step needs the code and a password.");
    // Tested before checkCode, so a password that is too short leaves the code usable.
    if (password->size() < kShortestPassword)
        return Reply::refused("The password needs at least 6 characters.");
    Code pending;
    if (!checkCode("sign-up", *email, *code, &pending))
        return Reply::refused("That code is wrong or has expired.");
    // Asked again because an account can have appeared since the first step, for example through
    // login, which makes one for an unknown address.
    if (m_book->byEmail(*email))
        return Reply::refused("An account with this e-mail address exists already. Please log in.");
    // The id is 0 until create returns the real one, which signIn needs below.
    AccountBook::Account account { 0, *email, pending.userName, Secrets::hashPassword(*password), newReferralCode() };
    account.id = m_book->create(account, PlayerGame::start(newSeed()).toJson());
    if (!pending.referralCode.empty())
        if (const std::optional<AccountBook::Account> referrer = m_book->byReferralCode(pending.referralCode)) {
            // dispatch saves no game on this route, so the referrer's game is loaded, credited and
            // saved here. The mutex is held, so no request of the referrer can come in between.
            PlayerGame game = PlayerGame::fromJson(m_book->game(referrer->id), newSeed());
            game.coins += kReferralCoins;
            m_book->saveGame(referrer->id, game.toJson(), game.minedTiles);
        }
    say("korvel-stand-in: " + *email + " signed up");
    picojson::object body;
    body["user"] = picojson::value(userObject(account, signIn(account.id)));
    return Reply::ok(kSignUpSuccess, std::move(body));
}

// Signs in with a password, or makes the account when the address is new. Both ways end in a fresh
// token from signIn.
Reply StandInServer::login(Context& context)
{
    const std::optional<std::string> email = emailOf(context.body);
    const std::optional<std::string> password = context.body.text("password");
    if (!email || !password || password->empty())
        return Reply::badRequest("Please enter your e-mail address and password.");
    std::optional<AccountBook::Account> account = m_book->byEmail(*email);
    if (!account) {
        // The stand-in's own convenience: an address it has not seen gets an
        // account at its first sign-in, so that a new player is in at once.
        if (password->size() < kShortestPassword)
            return Reply::refused("The password needs at least 6 characters.");
        AccountBook::Account made { 0, *email, email->substr(0, email->find('@')), Secrets::hashPassword(*password),
                                    newReferralCode() };
        made.id = m_book->create(made, PlayerGame::start(newSeed()).toJson());
        account = made;
        say("korvel-stand-in: " + *email + " had no account; one was made at its first sign-in");
    } else if (!Secrets::checkPassword(*password, account->passwordHash)) {
        return Reply::refused("Incorrect e-mail address or password.");
    }
    picojson::object body;
    body["user"] = picojson::value(userObject(*account, signIn(account->id)));
    return Reply::ok(kLoginSuccess, std::move(body));
}

// The code is sent with empty extra fields, as resetPassword needs nothing but the fact that it
// matches.
Reply StandInServer::forgotPassword(Context& context)
{
    const std::optional<std::string> email = emailOf(context.body);
    if (!email)
        return Reply::badRequest("Please enter a valid e-mail address.");
    // The same answer whether or not there is an account, which the answer must not tell.
    if (m_book->byEmail(*email))
        sendCode("a new password", *email, Code {});
    return Reply::ok("If there is an account for this address, a code was sent to it.");
}

Reply StandInServer::resetPassword(Context& context)
{
    const std::optional<std::string> email = emailOf(context.body);
    const std::optional<std::string> code = context.body.text("token");
    const std::optional<std::string> password = context.body.text("password");
    if (!email || !code || !password)
        return Reply::badRequest("A new password needs the address, the code and the password.");
    // As in signUp, the length is tested before the code is used up.
    if (password->size() < kShortestPassword)
        return Reply::refused("The password needs at least 6 characters.");
    const std::optional<AccountBook::Account> account = m_book->byEmail(*email);
    // An unknown address gets the same answer as a wrong code. Because of the ||, checkCode runs
    // only for an address with an account.
    if (!account || !checkCode("a new password", *email, *code, nullptr))
        return Reply::refused("That code is wrong or has expired.");
    m_book->setPasswordHash(account->id, Secrets::hashPassword(*password));
    return Reply::ok("Your password was changed. Please log in.");
}

// These handlers add what the rules cannot know, such as the time, a seed or the referral code,
// and leave the rest to MineRules and TownRules. They dereference context.game unchecked, which
// holds because their routes are marked as signed in.
Reply StandInServer::tiles(Context& context) { return MineRules::tiles(*context.game); }
// The digging rules get whole seconds: 90500 milliseconds become 90. The hire rules further down
// get milliseconds.
Reply StandInServer::dig(Context& context) { return MineRules::dig(*context.game, context.body, now() / 1000); }
Reply StandInServer::updateUserStats(Context& context) { return TownRules::updateUserStats(*context.game, context.body); }
Reply StandInServer::tileProps(Context& context) { return MineRules::tileProps(*context.game, context.body); }
Reply StandInServer::userStats(Context& context) { return TownRules::userStats(*context.game, context.account->referralCode); }
Reply StandInServer::newGame(Context& context) { return TownRules::newGame(*context.game, newSeed()); }
Reply StandInServer::gameData(Context& context) { return TownRules::gameData(*context.game); }
Reply StandInServer::shop(Context& context) { return TownRules::shop(*context.game, context.body); }
Reply StandInServer::backpack(Context& context) { return TownRules::backpack(*context.game, context.body); }
Reply StandInServer::sos(Context& context) { return MineRules::sos(*context.game, context.body); }
Reply StandInServer::lastTileRecovery(Context& context) { return MineRules::lastTileRecovery(*context.game, context.body, newSeed()); }
// There is nothing left to do on leaving, as dispatch saves the game after each signed-in request.
Reply StandInServer::properExit(Context&) { return Reply::ok(); }
Reply StandInServer::newMine(Context& context) { return MineRules::newMine(*context.game, newSeed()); }
Reply StandInServer::die(Context& context) { return MineRules::die(*context.game, context.body); }
Reply StandInServer::collectBag(Context& context) { return MineRules::collectBag(*context.game, context.body); }
Reply StandInServer::miners(Context& context) { return TownRules::miners(*context.game); }
Reply StandInServer::hiredMiners(Context& context) { return TownRules::hiredMiners(*context.game, now()); }
Reply StandInServer::hire(Context& context) { return TownRules::hire(*context.game, context.body, now()); }
// Changes neither the token nor the game; the player stays signed in.
Reply StandInServer::resetSession(Context&) { return Reply::ok("The session was reset."); }
Reply StandInServer::completeHire(Context& context) { return TownRules::completeHire(*context.game, context.body, now()); }
Reply StandInServer::treasureMap(Context& context) { return TownRules::treasureMap(*context.game); }

Reply StandInServer::support(Context& context)
{
    const std::optional<std::string> subject = context.body.text("subject");
    const std::optional<std::string> content = context.body.text("content");
    if (!subject || !content)
        return Reply::badRequest("A message needs a subject and a text.");
    // Only the sender and the length in bytes go to the console, not the message.
    say("korvel-stand-in: a support message from " + context.account->email + " (" + std::to_string(content->size())
        + " characters)");
    return Reply::ok("Thank you. The stand-in keeps no messages; the game's server would pass it on.");
}

// Updates whichever of the four members the body has. The user name belongs to the account, the
// other three to the game.
Reply StandInServer::updateUser(Context& context)
{
    PlayerGame& game = *context.game;
    bool changed = false;
    // A value that cannot be read as a flag counts as absent here, while the texts below are
    // refused when present but unusable.
    if (const std::optional<bool> accepted = context.body.flag("isTermsAccepted")) {
        game.termsAccepted = *accepted;
        changed = true;
    }
    if (context.body.has("userName")) {
        const std::optional<std::string> name = shortText(context.body, "userName");
        if (!name)
            return Reply::badRequest("Please enter a user name.");
        // Written to the book at once, because dispatch saves only the game. The copy in the
        // context is updated as well, since the reply is built from it.
        m_book->setUserName(context.account->id, *name);
        context.account->userName = *name;
        changed = true;
    }
    if (context.body.has("timeZone")) {
        const std::optional<std::string> zone = shortText(context.body, "timeZone");
        if (!zone)
            return Reply::badRequest("That is not a time zone.");
        game.timeZone = *zone;
        changed = true;
    }
    if (context.body.has("walletAddress")) {
        const std::optional<std::string> wallet = shortText(context.body, "walletAddress");
        if (!wallet)
            return Reply::badRequest("That is not a wallet address.");
        game.walletAddress = *wallet;
        changed = true;
    }
    // Reached without a change when the body has none of the known members.
    if (!changed)
        return Reply::badRequest("Nothing to update.");
    picojson::object user;
    user["userName"] = picojson::value(context.account->userName);
    user["timeZone"] = picojson::value(game.timeZone);
    user["isTermsAccepted"] = picojson::value(game.termsAccepted);
    // The member is left out until an address has been set.
    if (!game.walletAddress.empty())
        user["walletAddress"] = picojson::value(game.walletAddress);
    picojson::object body;
    body["user"] = picojson::value(user);
    return Reply::ok(std::move(body));
}

// Works in two steps like signUp: without a "token" member it sends a code, with one it checks the
// code and takes the glinters off.
Reply StandInServer::withdraw(Context& context)
{
    const std::optional<double> amount = context.body.number("glinters");
    if (!amount || *amount <= 0)
        return Reply::badRequest("How many glinters?");
    PlayerGame& game = *context.game;
    // Tested in both steps, since the player may have spent glinters between asking for the code
    // and sending it.
    if (*amount > game.glinters)
        return Reply::refused("You do not have that many glinters.");
    const std::string email = context.account->email;
    if (!context.body.has("token")) {
        sendCode("a withdrawal", email, Code {});
        return Reply::ok(kWithdrawalCodeSent);
    }
    // A token that cannot be read as text becomes the empty text, which matches no six-digit code
    // and costs an attempt like any wrong one.
    if (!checkCode("a withdrawal", email, context.body.text("token").value_or(""), nullptr))
        return Reply::refused("That code is wrong or has expired.");
    game.glinters -= *amount;
    // The cast drops the fraction from the console line only: 12.75 is shown as 12, while the full
    // amount is taken off.
    say("korvel-stand-in: " + email + " withdrew " + std::to_string(static_cast<long long>(*amount))
        + " glinters (the stand-in pays nothing out)");
    picojson::object body;
    body["glinters"] = picojson::value(game.glinters);
    return Reply::ok("Your withdrawal was requested.", std::move(body));
}

Reply StandInServer::leaderboard(Context& context)
{
    // The stand-in keeps no history: this month's and this year's ranking are the same.
    picojson::array list;
    // Ranks count up from 1 in the order the book returns the entries.
    int rank = 0;
    for (const AccountBook::Rank& entry : m_book->ranking(kRankingSize)) {
        picojson::object row;
        row["name"] = picojson::value(entry.userName);
        // Players see their own address in full and the others' masked.
        row["email"] = picojson::value(entry.email == context.account->email ? entry.email : maskedEmail(entry.email));
        row["rank"] = picojson::value(static_cast<double>(++rank));
        list.emplace_back(row);
    }
    // The player's own rank is asked for separately, so it is there even when the player is not in
    // the list above.
    picojson::object mine;
    mine["name"] = picojson::value(context.account->userName);
    mine["email"] = picojson::value(context.account->email);
    mine["rank"] = picojson::value(static_cast<double>(m_book->rankOf(context.account->id)));
    picojson::object body;
    body["rankingLst"] = picojson::value(list);
    body["currentUserRankData"] = picojson::value(mine);
    return Reply::ok(std::move(body));
}

} // namespace standin
