#pragma once

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"

#include "engine/scene/Widget.h"

#include <string>
#include <vector>

namespace eng {
class Button;
class Label;
class LayerColor;
} // namespace eng
class KRTreasureMapHuntDelegate;

// One of the five map pieces as the popup shows it.
struct mapPieceInfo {
    std::string name;
    int tag { 0 };
    eng::Button* piece { nullptr };
    eng::Label* countLabel { nullptr };
    // Fractions of the map area: where the piece is first shown and where it slides to.
    float startX { 0 };
    float startY { 0 };
    float fitX { 0 };
    float fitY { 0 };
    // Fractions of the piece's size.
    float badgeX { 0 };
    float badgeY { 0 };
    int count { 0 };
    std::string image;
};

// The outline a piece fits into, at fractions of the map area.
struct shadowPieceInfo {
    float x { 0 };
    float y { 0 };
    std::string image;
};

// The treasure map torn into five pieces: the pieces the player owns, with
// their counts, slide into the outlines of all five. With every piece, the
// player claims the treasure from the town; the server sends it to the Raven
// wallet and the popup takes one of each piece away.
class KRTreasureMapHunt : public BaseLayer, public KRPopUpDelegate, public KRServerDelegate {
public:
    enum Tag {
        TAG_MAP_PIECE_TL = 12001,
        TAG_MAP_PIECE_BL = 12002,
        TAG_MAP_PIECE_M = 12003,
        TAG_MAP_PIECE_TR = 12004,
        TAG_MAP_PIECE_BR = 12005,
        TAG_MAP_COLLECT = 12009,
    };
    // The action that slides the pieces into place, run on the popup.
    static constexpr int TAG_PIECE_ANIMATION = 12010;
    static constexpr float kPieceAnimationDelay = 0.6f;
    static constexpr float kPieceAnimationSeconds = 1.0f;
    // The node name of the collected-map layer, the all-found and the missing-pieces layers.
    static constexpr const char* kCollectedMapName = "collectedMap";
    static constexpr const char* kAllFoundName = "allFound";
    static constexpr const char* kMissingName = "missingPieces";
    static constexpr const char* kMapAreaName = "mapArea";
    static constexpr const char* kClaimBody = "{}";

    static KRTreasureMapHunt* create();

    // Not owned.
    void setTreasureMapHuntDelegate(KRTreasureMapHuntDelegate* delegate) { huntDelegate = delegate; }
    // Builds the map from the stored counts into the panel.
    void createCollectedMapLayer();
    // Sends the claim while signed in.
    void collectReward();

    const std::vector<mapPieceInfo>& pieces() const { return pieceInfos; }
    bool allPiecesFound() const { return everyPieceFound; }

    void serverResponseComplete(int tag) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;

    void onEnter() override;
    void onExit() override;

protected:
    KRTreasureMapHunt() = default;
    bool init() override;

private:
    void fillPieces();
    void addAllFoundLayer();
    void addMissingLayer();
    void addMap();
    void startPieceAnimation(eng::Node* mapArea);
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    eng::Node* panel { nullptr };
    eng::LayerColor* collectedMapLayer { nullptr };
    eng::LayerColor* allFoundLayer { nullptr };
    eng::LayerColor* missingLayer { nullptr };
    KRTreasureMapHuntDelegate* huntDelegate { nullptr };
    std::vector<mapPieceInfo> pieceInfos;
    std::vector<shadowPieceInfo> shadows;
    bool everyPieceFound { false };
};
