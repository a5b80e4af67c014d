#pragma once

#include "game/core/BaseLayer.h"
#include "game/core/SharedArt.h"
#include "game/screens/InfoLinks.h"

#include "engine/base/Geometry.h"
#include "engine/scene/Widget.h"

#include <span>
#include <string>

namespace eng {
class Button;
class Node;
class ScrollView;
} // namespace eng

// The frame that the seven information screens share: the panel with its
// heading, the optional scroll view, the close button, the panel's final scale,
// the touch handling and the link cells. Each screen is a plain BaseLayer that
// builds its own content between the scroll view and the close button.
class InfoScreenFrame {
public:
    InfoScreenFrame() = delete;

    static constexpr const char* kPanelImage = "LeaderBoardPopup.png";
    static constexpr const char* kCloseImage = SharedArt::kCrossImage;
    static constexpr const char* kFont = SharedArt::kFont;
    // The heading sprite and the link cells' icons.
    static constexpr int TAG_HEADING = 8;
    // Section titles and fixed texts.
    static constexpr int TAG_TEXT = 987;
    // Cell labels, and every text of the reward information.
    static constexpr int TAG_CELL_LABEL = -1;
    static constexpr eng::Color3B kDarkBrown = SharedArt::kDarkBrown;

    enum class Fit { WIDTH, HEIGHT };

    // The panel, not yet added (the screen adds it last, above the blocker),
    // centred across the window at the share of its height.
    static BaseSprite* createPanel(const BaseLayer& screen, int tag, float yShare);
    // The heading at (0.5, share.y) of the panel, a width or height share of the panel's.
    static BaseSprite* addHeading(BaseSprite* panel, const char* image, Fit fit, float share, float y = 0.96f);
    // A vertical, bouncing view the panel's width and 0.8 of its height, its
    // lower edge at the share of the panel's height, opened at the top of an
    // inner container the panel's width and the share of its height.
    static eng::ScrollView* addScrollView(BaseSprite* panel, float bottomShare, float innerHeightShare);
    // The close button, then the panel's uniform scale to the share of the
    // window height, then the panel onto the screen.
    static void finish(BaseLayer& screen, BaseSprite* panel, const BaseLayer::TouchCallback& callback,
                       float heightShare);

    // Any event first clears the popup-open flag (when the screen does); a
    // press plays the click; a release on the close button resumes the engine
    // and removes the screen, on a link opens it and the screen stays.
    static void handleTouch(BaseLayer& screen, eng::Ref* sender, eng::Widget::TouchEventType type,
                            std::span<const InfoLinks::Link> links, bool clearsPopUpFlag);

    // A uniform scale that gives the node the width or the height.
    static void fitWidth(eng::Node* node, float width, const std::string& asset);
    static void fitHeight(eng::Node* node, float height, const std::string& asset);

    // How a screen's link cells differ.
    struct CellStyle {
        bool outlined;
        int fontSize;
        eng::Color3B colour;
        eng::Vec2 labelShare; // of the cell picture
        float widthShare;     // of the parent's width
    };
    // A button of the background picture alone with the label wrapping inside
    // it, added to the parent and scaled to the share of `parentWidth`; an icon,
    // when named, sits across its right edge, a little taller than the cell.
    static eng::Button* createCell(const std::string& label, int tag, const std::string& background,
                                   eng::Node* parent, float parentWidth, const CellStyle& style,
                                   const BaseLayer::TouchCallback& callback, const std::string& icon = {});

    // Rows of a screen's content, placed at shares of an area's size.
    struct Text {
        const char* text;
        float x;
        float y;
    };
    struct Picture {
        const char* image;
        int tag;
        float x;
        float y;
    };
    // Outlined section titles, anchored middle-left, added to the parent.
    static void addTitles(eng::Node* parent, const eng::Node* area, std::span<const Text> titles, int fontSize);
    // Picture buttons of the given width, centred on their places.
    static void addPictures(eng::Node* parent, const eng::Node* area, std::span<const Picture> pictures, float width,
                            const BaseLayer::TouchCallback& callback);

    // The point at the shares of the node's content size.
    static eng::Vec2 at(const eng::Node* node, float x, float y);
};
