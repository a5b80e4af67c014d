/*
 * Keeps accounts, games and settings in SQLite, each query running through a short-lived Statement
 * that prepares, binds, steps and finalizes. Values must be bound in the order of the question
 * marks, because Statement counts the positions itself. A failure to prepare or step throws
 * std::runtime_error. Creating an account stores two rows in one transaction, so both are kept or
 * neither.
 */
#include "standin/AccountBook.h"

#include <sqlite3.h>

#include <stdexcept>

namespace standin {

namespace {

// Runs at every opening: IF NOT EXISTS leaves existing tables and their rows alone, so a column
// added here does not reach a file made earlier. UNIQUE on token_digest still allows many accounts
// without a token, as SQLite holds NULLs to be distinct.
constexpr const char* kSchema = R"(
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    user_name TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    token_digest TEXT UNIQUE,
    referral_code TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS games (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    state TEXT NOT NULL,
    mined_tiles INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS settings (
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
)";

// The order matters: account() reads these columns by index, 0 to 4, and appends the condition
// after WHERE.
constexpr const char* kAccountColumns = "SELECT id, email, user_name, password_hash, referral_code FROM accounts WHERE ";

} // namespace

// One prepared statement, its values bound by position.
class AccountBook::Statement {
public:
    Statement(sqlite3* db, const std::string& sql)
        : m_db(db)
    {
        // On failure SQLite leaves the statement null, so there is nothing to finalize when this
        // throws.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("stand-in database: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const std::string& text)
    {
        // SQLite counts parameters from 1, hence the increment before use. SQLITE_TRANSIENT makes
        // it copy the text, so the caller's string may be gone by the time of step().
        sqlite3_bind_text(m_statement, ++m_bound, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(long long number)
    {
        sqlite3_bind_int64(m_statement, ++m_bound, number);
        return *this;
    }
    // True while there is a row.
    bool step()
    {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        // A broken constraint, such as a second account with the same email, ends up here too, as
        // does a lock that outlasts the busy timeout.
        if (result != SQLITE_DONE)
            throw std::runtime_error(std::string("stand-in database: ") + sqlite3_errmsg(m_db));
        return false;
    }
    std::string text(int column) const
    {
        // A NULL column comes back as a null pointer, from which no std::string may be built; it
        // reads as empty text.
        const unsigned char* value = sqlite3_column_text(m_statement, column);
        return value ? reinterpret_cast<const char*>(value) : "";
    }
    long long number(int column) const { return sqlite3_column_int64(m_statement, column); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement { nullptr };
    int m_bound { 0 };
};

AccountBook::AccountBook(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails. It owns the message, so the text
        // is copied before the handle is closed.
        const std::string reason = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open " + path + ": " + reason);
    }
    // Waits up to two seconds for another connection's lock before giving up. Set ahead of the
    // schema, whose statements may need to wait as well.
    sqlite3_busy_timeout(m_db, 2000);
    run(kSchema);
}

AccountBook::~AccountBook()
{
    sqlite3_close(m_db);
}

void AccountBook::run(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string reason = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("stand-in database: " + reason);
    }
}

std::optional<AccountBook::Account> AccountBook::account(const char* where, const std::string& value) const
{
    // A placeholder cannot stand for a column name, so the name is joined into the SQL: it must
    // stay a literal from the code, as in the three callers. Each of those columns is UNIQUE, so
    // one step finds the only match.
    Statement query(m_db, std::string(kAccountColumns) + where + " = ?");
    query.bind(value);
    if (!query.step())
        return std::nullopt;
    return Account { query.number(0), query.text(1), query.text(2), query.text(3), query.text(4) };
}

std::optional<AccountBook::Account> AccountBook::byEmail(const std::string& email) const
{
    return account("email", email);
}

std::optional<AccountBook::Account> AccountBook::byTokenDigest(const std::string& digest) const
{
    return account("token_digest", digest);
}

std::optional<AccountBook::Account> AccountBook::byReferralCode(const std::string& code) const
{
    return account("referral_code", code);
}

long long AccountBook::create(const Account& account, const std::string& game)
{
    // IMMEDIATE takes the write lock at once. If that fails, it throws outside the try, where no
    // transaction is open to roll back.
    run("BEGIN IMMEDIATE");
    try {
        Statement insert(m_db, "INSERT INTO accounts (email, user_name, password_hash, referral_code) VALUES (?, ?, ?, ?)");
        insert.bind(account.email).bind(account.userName).bind(account.passwordHash).bind(account.referralCode).step();
        // The id column is an INTEGER PRIMARY KEY, which SQLite makes the rowid itself, so this is
        // the account's id.
        const long long id = sqlite3_last_insert_rowid(m_db);
        Statement games(m_db, "INSERT INTO games (account_id, state) VALUES (?, ?)");
        games.bind(id).bind(game).step();
        run("COMMIT");
        return id;
    } catch (...) {
        run("ROLLBACK");
        throw;
    }
}

void AccountBook::setTokenDigest(long long id, const std::string& digest)
{
    Statement(m_db, "UPDATE accounts SET token_digest = ? WHERE id = ?").bind(digest).bind(id).step();
}

void AccountBook::setPasswordHash(long long id, const std::string& hash)
{
    // NULL rather than empty text, since a second account with an empty digest would break the
    // UNIQUE rule.
    Statement(m_db, "UPDATE accounts SET password_hash = ?, token_digest = NULL WHERE id = ?").bind(hash).bind(id).step();
}

void AccountBook::setUserName(long long id, const std::string& userName)
{
    Statement(m_db, "UPDATE accounts SET user_name = ? WHERE id = ?").bind(userName).bind(id).step();
}

std::string AccountBook::game(long long id) const
{
    Statement query(m_db, "SELECT state FROM games WHERE account_id = ?");
    query.bind(id);
    return query.step() ? query.text(0) : "";
}

void AccountBook::saveGame(long long id, const std::string& game, int minedTiles)
{
    // Writes the row whether or not the account has one. The tile count is stored beside the state
    // so that the ranking can sort without reading the state.
    Statement(m_db, "INSERT INTO games (account_id, state, mined_tiles) VALUES (?, ?, ?) "
                    "ON CONFLICT(account_id) DO UPDATE SET state = excluded.state, mined_tiles = excluded.mined_tiles")
        .bind(id).bind(game).bind(static_cast<long long>(minedTiles)).step();
}

std::vector<AccountBook::Rank> AccountBook::ranking(int limit) const
{
    // Equal counts are ordered by the lower id, the same rule that rankOf counts by.
    Statement query(m_db, "SELECT a.user_name, a.email, g.mined_tiles FROM accounts a JOIN games g ON g.account_id = a.id "
                          "ORDER BY g.mined_tiles DESC, a.id ASC LIMIT ?");
    query.bind(static_cast<long long>(limit));
    std::vector<Rank> ranks;
    while (query.step())
        ranks.push_back({ query.text(0), query.text(1), static_cast<int>(query.number(2)) });
    return ranks;
}

int AccountBook::rankOf(long long id) const
{
    // One more than the games ahead. With 50, 30 and 30 tiles for ids 1, 2 and 3, id 3 has one
    // larger count and one tie with a lower id ahead of it, so it ranks 3.
    Statement query(m_db, "SELECT COUNT(*) + 1 FROM games WHERE mined_tiles > (SELECT mined_tiles FROM games WHERE account_id = ?) "
                          "OR (mined_tiles = (SELECT mined_tiles FROM games WHERE account_id = ?) AND account_id < ?)");
    query.bind(id).bind(id).bind(id);
    return query.step() ? static_cast<int>(query.number(0)) : 0;
}

std::optional<std::string> AccountBook::setting(const std::string& name) const
{
    Statement query(m_db, "SELECT value FROM settings WHERE name = ?");
    query.bind(name);
    // No value is told apart from a stored empty one.
    if (!query.step())
        return std::nullopt;
    return query.text(0);
}

void AccountBook::setSetting(const std::string& name, const std::string& value)
{
    Statement(m_db, "INSERT INTO settings (name, value) VALUES (?, ?) ON CONFLICT(name) DO UPDATE SET value = excluded.value")
        .bind(name).bind(value).step();
}

} // namespace standin
