/*
 * Reads and writes the player's account fields straight from storage. Name, email and wallet
 * address live in the plain key-value store, the sign-in token in the secure one. Each token read
 * or write first empties the plain store of any token left there, and the login check goes through
 * that same read.
 */
#include "game/core/KRPlayerProfileData.h"

#include "engine/base/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SecureStore.h"
#include "engine/services/Services.h"

namespace {

constexpr const char* kUserNameKey = "userName";
constexpr const char* kEmailKey = "email";
// Names the token in both stores, which is how the move finds an old plain copy.
constexpr const char* kTokenName = "authToken";
constexpr const char* kWalletAddressKey = "walletAddress";

eng::KeyValueStore& store() { return eng::Services::store(); }
eng::SecureStore& secrets() { return eng::Services::secureStore(); }

// Passes the result on unchanged, so the waiting and the non-waiting write log a failure alike,
// without the token itself.
bool reportKept(bool kept)
{
    if (!kept)
        eng::log("the sign-in could not be stored in protected storage");
    return kept;
}

} // namespace

KRPlayerProfileData* KRPlayerProfileData::getInstance()
{
    static KRPlayerProfileData* instance = new KRPlayerProfileData();
    return instance;
}

std::string KRPlayerProfileData::getPlayerUserName() { return store().getString(kUserNameKey, ""); }
void KRPlayerProfileData::setPlayerUserName(std::string name) { store().setString(kUserNameKey, name); }
std::string KRPlayerProfileData::getPlayerEmail() { return store().getString(kEmailKey, ""); }
void KRPlayerProfileData::setPlayerEmail(std::string email) { store().setString(kEmailKey, email); }
std::string KRPlayerProfileData::getPlayerwalletAddress() { return store().getString(kWalletAddressKey, ""); }
void KRPlayerProfileData::setPlayerwalletAddress(std::string address) { store().setString(kWalletAddressKey, address); }

void KRPlayerProfileData::moveTokenOutOfPlainStore()
{
    if (!store().hasKey(kTokenName))
        return;
    const std::string plain = store().getString(kTokenName, "");
    const std::optional<std::string> secured = secrets().get(kTokenName);
    // A non-empty secured token wins: plain "A" beside secured "B" leaves "B". Only a missing or
    // empty one is replaced, and the log line is reached only when that write fails.
    if (!plain.empty() && (!secured || secured->empty()) && !secrets().set(kTokenName, plain))
        eng::log("the stored sign-in could not be moved to protected storage");
    // Deleted even when the move failed: a secret is never kept in clear.
    store().deleteKey(kTokenName);
    store().flush();
}

std::string KRPlayerProfileData::getPlayerAuthToken()
{
    moveTokenOutOfPlainStore();
    return secrets().get(kTokenName).value_or("");
}

bool KRPlayerProfileData::setPlayerAuthToken(std::string token)
{
    // Done first even when signing out: a plain token left behind would be moved in by the next
    // read and sign the player in again.
    moveTokenOutOfPlainStore();
    if (token.empty()) {
        secrets().remove(kTokenName);
        return true;
    }
    return reportKept(secrets().set(kTokenName, token));
}

void KRPlayerProfileData::storePlayerAuthToken(std::string token, std::function<void(bool)> stored)
{
    // Nothing to write in the background here, so the callback is answered before this returns.
    if (token.empty())
        return stored(setPlayerAuthToken(token));
    moveTokenOutOfPlainStore();
    // The callback is moved into the lambda because it may be called after this function has
    // returned.
    secrets().setThen(kTokenName, token, [stored = std::move(stored)](bool kept) { stored(reportKept(kept)); });
}

bool KRPlayerProfileData::isPlayerLoggedIn()
{
    // A missing token reads as "" and fails; 10 bytes fail too, 11 pass.
    return getPlayerAuthToken().size() >= kShortestLoggedInToken;
}
