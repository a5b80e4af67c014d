/*
 * Checks where the player's profile is kept: name, email and wallet address in the plain store,
 * the sign-in token only in the secure store. Most tests use a StoreScope, which offers both
 * stores in memory, and look at them directly as well as through the profile. A token found in the
 * plain store is moved by the first read, and the tests follow that move through the operation
 * log. The last test repeats it with real files and searches their bytes.
 */
#include "game/core/KRPlayerProfileData.h"

#include "tests/game/core/RecordingStore.h"

#include "tests/support/TemporaryFolder.h"

#include "engine/base/Log.h"
#include "engine/services/FileSecureStore.h"
#include "engine/services/SqliteKeyValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Longer than ten characters, so it counts as signed in, and distinctive enough to be searched for
// in values, logs and files.
const std::string kToken = "eyJhbGciOiJIUzI1NiJ9.secret-part";

class KRPlayerProfileDataTest : public ::testing::Test {
protected:
    // Looks for the fragment inside the stored values under any key, so a token that was embedded
    // in a longer text or saved under another name is found too.
    bool plainStoreHolds(const std::string& fragment) const
    {
        const auto& values = scope.store->values();
        return std::any_of(values.begin(), values.end(),
            [&](const auto& entry) { return entry.second.find(fragment) != std::string::npos; });
    }

    StoreScope scope;
    KRPlayerProfileData* profile = KRPlayerProfileData::getInstance();
};

TEST_F(KRPlayerProfileDataTest, AFreshInstallationHasNothingAndIsSignedOut)
{
    EXPECT_EQ(profile, KRPlayerProfileData::getInstance());
    EXPECT_EQ(profile->getPlayerUserName(), "");
    EXPECT_EQ(profile->getPlayerEmail(), "");
    EXPECT_EQ(profile->getPlayerAuthToken(), "");
    EXPECT_EQ(profile->getPlayerwalletAddress(), "");
    EXPECT_FALSE(profile->isPlayerLoggedIn());
}

TEST_F(KRPlayerProfileDataTest, PlainValuesUseTheirOwnKeys)
{
    profile->setPlayerUserName("digger");
    profile->setPlayerEmail("d@example.com");
    profile->setPlayerwalletAddress("RXwallet");
    // Reading the store by key and then through the getter checks both directions. A setter and
    // getter that shared a wrong key would pass the second check alone.
    EXPECT_EQ(scope.store->getString("userName", ""), "digger");
    EXPECT_EQ(scope.store->getString("email", ""), "d@example.com");
    EXPECT_EQ(scope.store->getString("walletAddress", ""), "RXwallet");
    EXPECT_EQ(profile->getPlayerUserName(), "digger");
    EXPECT_EQ(profile->getPlayerEmail(), "d@example.com");
    EXPECT_EQ(profile->getPlayerwalletAddress(), "RXwallet");
}

TEST_F(KRPlayerProfileDataTest, SignedInNeedsATokenLongerThanTenCharacters)
{
    // The limit lies between 10 and 11 characters. Shorter tokens are still stored and returned as
    // they are; only the signed-in answer depends on the length.
    const std::pair<std::string, bool> cases[] = {
        { "", false }, { "a", false }, { std::string(10, 't'), false }, { std::string(11, 't'), true }, { kToken, true }
    };
    for (const auto& [token, signedIn] : cases) {
        profile->setPlayerAuthToken(token);
        EXPECT_EQ(profile->getPlayerAuthToken(), token);
        EXPECT_EQ(profile->isPlayerLoggedIn(), signedIn) << token.size();
    }
}

TEST_F(KRPlayerProfileDataTest, TheTokenGoesOnlyToProtectedStorage)
{
    // Capturing starts before the token is set, so a line logged by the setter is caught as well.
    eng::LogCapture log;
    profile->setPlayerUserName("digger");
    profile->setPlayerAuthToken(kToken);
    EXPECT_EQ(scope.secure->get("authToken"), kToken);
    EXPECT_FALSE(plainStoreHolds(kToken));

    // A sign-out (or a 401) clears the token only.
    profile->setPlayerAuthToken("");
    EXPECT_EQ(profile->getPlayerAuthToken(), "");
    // An empty token removes the secure entry and does not store an empty string, while the user
    // name stays for the next sign-in.
    EXPECT_EQ(scope.secure->get("authToken"), std::nullopt);
    EXPECT_EQ(profile->getPlayerUserName(), "digger");
    EXPECT_FALSE(log.contains(kToken));
}

TEST_F(KRPlayerProfileDataTest, ATokenLeftInThePlainStoreIsMovedOnceAndDeletedDurably)
{
    eng::LogCapture log;
    scope.store->setString("authToken", kToken);
    scope.store->ops.clear();

    // Reading is what triggers the move; no separate call is needed.
    EXPECT_EQ(profile->getPlayerAuthToken(), kToken);
    // A reference, not a copy, so after the clear further down it shows what the second read does.
    const auto& ops = scope.store->ops;
    const auto deleted = std::find(ops.begin(), ops.end(), "delete:authToken");
    ASSERT_NE(deleted, ops.end());
    // The search starts at the deletion because a flush before it would not put the deletion on
    // disk.
    EXPECT_NE(std::find(deleted, ops.end(), "flush"), ops.end());
    EXPECT_FALSE(scope.store->hasKey("authToken"));
    EXPECT_FALSE(plainStoreHolds(kToken));
    EXPECT_EQ(scope.secure->get("authToken"), kToken);

    scope.store->ops.clear();
    EXPECT_EQ(profile->getPlayerAuthToken(), kToken);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "delete:authToken"), 0);
    EXPECT_FALSE(log.contains(kToken));
}

TEST_F(KRPlayerProfileDataTest, AStalePlainTokenNeverReplacesTheProtectedOne)
{
    profile->setPlayerAuthToken(kToken);
    scope.store->setString("authToken", "stale-token-from-before");
    // When both stores hold a token the secure one wins, and the plain copy is deleted without
    // being used.
    EXPECT_EQ(profile->getPlayerAuthToken(), kToken);
    EXPECT_FALSE(scope.store->hasKey("authToken"));
}

TEST(KRPlayerProfileDataOnDiskTest, AMigratedTokenIsGoneFromTheSettingsFileAndSurvivesARestart)
{
    test::TemporaryFolder folder;
    const std::string settings = folder.file("settings.sqlite");
    const std::string secrets = folder.file("secrets");
    {
        // The inner block closes the database before the bytes are read and before it is opened
        // again as the service.
        eng::SqliteKeyValueStore earlierVersion(settings);
        earlierVersion.setString("authToken", kToken);
        earlierVersion.setString("userName", "digger");
    }
    // Proves that the token can be found in the raw file. Otherwise its absence later would mean
    // nothing.
    ASSERT_NE(test::readFileBytes(settings).find(kToken), std::string::npos);

    eng::Services::setStore(std::make_shared<eng::SqliteKeyValueStore>(settings));
    eng::Services::setSecureStore(std::make_shared<eng::FileSecureStore>(secrets));
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), kToken);
    // Gone from disk at once, while the store is still open, and after it closes.
    for (int open = 1; open >= 0; --open) {
        for (const char* suffix : { "", "-wal", "-journal" })
            EXPECT_EQ(test::readFileBytes(settings + suffix).find(kToken), std::string::npos) << suffix << open;
        eng::Services::reset();
    }
    // New store objects on the same paths play the part of a restart, so the token now has to come
    // from the secrets file.
    eng::Services::setStore(std::make_shared<eng::SqliteKeyValueStore>(settings));
    eng::Services::setSecureStore(std::make_shared<eng::FileSecureStore>(secrets));
    EXPECT_FALSE(eng::Services::store().hasKey("authToken"));
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerAuthToken(), kToken);
    EXPECT_EQ(KRPlayerProfileData::getInstance()->getPlayerUserName(), "digger");
    // There is no StoreScope in this test, so the services are released here, before the temporary
    // folder goes.
    eng::Services::reset();
}

} // namespace
