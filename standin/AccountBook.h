#pragma once

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace standin {

// The stand-in's accounts and each player's game, in one SQLite file. Every
// value goes into the SQL through bound parameters; a password is kept as its
// salted digest and a sign-in token as its digest.
class AccountBook {
public:
    struct Account {
        long long id { 0 };
        std::string email;
        std::string userName;
        std::string passwordHash;
        std::string referralCode;
    };
    struct Rank {
        std::string userName;
        std::string email;
        int minedTiles { 0 };
    };

    // Opens (and makes) the file; throws std::runtime_error when it cannot.
    explicit AccountBook(const std::string& path);
    ~AccountBook();
    AccountBook(const AccountBook&) = delete;
    AccountBook& operator=(const AccountBook&) = delete;

    std::optional<Account> byEmail(const std::string& email) const;
    std::optional<Account> byTokenDigest(const std::string& digest) const;
    std::optional<Account> byReferralCode(const std::string& code) const;
    // The new account's id, with the player's first game.
    long long create(const Account& account, const std::string& game);
    void setTokenDigest(long long id, const std::string& digest);
    // A new password also ends the sign-in made with the old one.
    void setPasswordHash(long long id, const std::string& hash);
    void setUserName(long long id, const std::string& userName);

    std::string game(long long id) const;
    void saveGame(long long id, const std::string& game, int minedTiles);

    // The most tiles dug first.
    std::vector<Rank> ranking(int limit) const;
    // 1 for the most tiles dug.
    int rankOf(long long id) const;

    std::optional<std::string> setting(const std::string& name) const;
    void setSetting(const std::string& name, const std::string& value);

private:
    class Statement;

    void run(const char* sql);
    std::optional<Account> account(const char* where, const std::string& value) const;

    sqlite3* m_db { nullptr };
};

} // namespace standin
