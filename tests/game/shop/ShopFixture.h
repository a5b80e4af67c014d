#pragma once

#include "tests/game/server/PopUpFixture.h"

#include "game/shop/KRBackPackDelegate.h"
#include "game/shop/KRShopDelegate.h"

#include "game/core/KRPlayerProfileData.h"
#include "game/core/KRPopUp.h"
#include "game/core/PlaceholderSizes.h"
#include "game/core/SoundManager.h"

#include "engine/assets/Texture.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace shoptest {

// The town as the shop and the backpack see it: the receiver of their reports.
class RecordingTown : public KRShopDelegate, public KRBackPackDelegate {
public:
    void shopBuyButtonCallback(int result) override { shopResults.push_back(result); }
    void backPackButtonCallback(int result) override { backPackResults.push_back(result); }

    std::vector<int> shopResults;
    std::vector<int> backPackResults;
};

// A running scene with the launch's placeholder sizes, a signed-in player and
// the recording HTTP client.
class ShopFixture : public servertest::PopUpFixture {
protected:
    ShopFixture()
    {
        PlaceholderSizes::registerFor({ servertest::kWinWidth, servertest::kWinHeight });
        logIn();
    }

    static void logIn() { KRPlayerProfileData::getInstance()->setPlayerAuthToken("signed-in-token-0001"); }
    static void logOut() { KRPlayerProfileData::getInstance()->setPlayerAuthToken(""); }

    std::size_t requestCount() const { return http->requests().size(); }
    const eng::HttpRequest& request(std::size_t index) const { return http->requests().at(index); }
    const eng::HttpRequest& lastRequest() const { return http->requests().back(); }
    // Answers the last request sent.
    void answerLast(const std::string& body) { answer(requestCount() - 1, body); }
    // Fails the last request with the server's refusal.
    void refuseLast(const std::string& text)
    {
        answerLast("{\"statusCode\":400,\"msg\":\"" + text + "\"}");
    }

    static int plays(SOUNDENUM tag)
    {
        const auto& audio = dynamic_cast<eng::RecordingAudioEngine&>(eng::Services::audio());
        int count = 0;
        for (const auto& effect : audio.playedEffects())
            count += effect.file == SoundManager::getSoundName(tag);
        return count;
    }

    static std::string imageOf(const eng::Button* button)
    {
        const eng::Texture* texture = button ? button->getNormalTexture() : nullptr;
        return texture ? texture->getFileName() : "<none>";
    }

    // The message popup on the screen and its text, "" when none is open.
    static std::string messageOn(eng::Node* screen)
    {
        eng::Node* popup = screen->getChildByTag(POPUP_MESSAGE);
        if (!popup)
            return "";
        std::vector<std::string> texts = shownTexts(popup);
        // Title, message, button caption.
        return texts.size() >= 2 ? texts[1] : "";
    }
    // Closes the message popup with its button.
    void dismissMessage(eng::Node* screen)
    {
        auto* popup = dynamic_cast<KRPopUp*>(screen->getChildByTag(POPUP_MESSAGE));
        ASSERT_NE(popup, nullptr);
        tap(popup, TAG_POPUP_OK);
        frames(1);
    }

    RecordingTown town;
};

} // namespace shoptest
