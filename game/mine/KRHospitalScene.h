#pragma once

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"
#include "game/server/KRServerDelegate.h"

namespace eng {
class Scene;
class Sprite;
} // namespace eng

// Where a dive that ends in death goes: medics carry the miner to a helicopter
// that flies him to the hospital (a cut-scene of 17 s), then the server restores
// his health and water and the town takes over.
class KRHospitalScene : public BaseLayer, public KRPopUpDelegate, public KRServerDelegate {
public:
    static constexpr int kStretcherTag = 12100;
    static constexpr int kHelicopterTag = 12101;
    static constexpr int kMineFrontTag = 12102;
    static constexpr int kMineBackTag = 12103;
    static constexpr int kGroundTag = 12104;
    static constexpr int kHospitalFrontTag = 12105;
    static constexpr int kHospitalTag = 12106;
    static constexpr int kMedicTag = 12107;
    static constexpr float kCutSceneSeconds = 17;

    // A scene holding a new hospital layer (without it when the layer cannot be made).
    static eng::Scene* createScene();
    static KRHospitalScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseComplete(int tag) override;

    // The hospital request; its amount is not used.
    void updateCoinsByAmount(float amount);

protected:
    KRHospitalScene() = default;

private:
    void buildScene();
    void runCutScene();
    void flyToHospital();
    void carryIntoHospital();
    // Health and water restored here, then the town.
    void leaveForTown();

    eng::Sprite* stretcher { nullptr };
    eng::Sprite* helicopter { nullptr };
    eng::Sprite* medic { nullptr };
    eng::Sprite* mineFront { nullptr };
    eng::Sprite* mineBack { nullptr };
    eng::Sprite* hospitalFront { nullptr };
    float groundWidth { 0 };
    float groundTop { 0 };
    bool leaving { false };
};
