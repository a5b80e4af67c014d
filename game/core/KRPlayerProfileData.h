#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <functional>
#include <string>

// The signed-in player's account. Keeps no copy: every getter reads the storage
// again and every setter writes it at once; "" means none. The token lives only
// in the protected storage and is never logged.
class KRPlayerProfileData : public eng::Ref {
public:
    // Made on the first call, never released.
    static KRPlayerProfileData* getInstance();

    std::string getPlayerUserName();
    void setPlayerUserName(std::string name);
    std::string getPlayerEmail();
    void setPlayerEmail(std::string email);
    std::string getPlayerAuthToken();
    // False when the token could not be stored: nobody is signed in then.
    bool setPlayerAuthToken(std::string token);
    // The same without waiting for the disk: the token reads back at once, and
    // `stored` hears on the main thread whether it is kept (false: the token is
    // gone again and nobody is signed in). It may hear before this returns.
    void storePlayerAuthToken(std::string token, std::function<void(bool stored)> stored);
    std::string getPlayerwalletAddress();
    void setPlayerwalletAddress(std::string address);

    // The stored token is longer than 10 characters.
    bool isPlayerLoggedIn();
    // The fewest characters of a token that signs a player in.
    static constexpr std::size_t kShortestLoggedInToken = 11;

private:
    KRPlayerProfileData() = default;
    // Moves a token left in the plain store by an earlier version into the
    // protected storage; the plain key never survives.
    void moveTokenOutOfPlainStore();
};
