#pragma once

#include "engine/assets/Texture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Widget.h"

#include <functional>
#include <string>

namespace eng {

// A horizontal slider: a track, a progress image filled from the left up to the
// thumb, and a thumb (normal, pressed and disabled images). The percent is a
// whole number from 0 to the maximum; a touch on the track moves the thumb to
// the touch and the percent to the nearest whole number (on the press, every
// move and the release, wherever the finger is), and every change made
// by touch (never by setPercent) is reported with the slider as sender. The
// content size (and the touch area) is the track's. Anchored at its centre.
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using EventCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    static Slider* create(const std::string& barImage, const std::string& ballImage);
    bool init() override;

    void loadBarTexture(const std::string& fileName);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = {},
        const std::string& disabled = {});
    void loadSlidBallTextureNormal(const std::string& fileName);
    void loadSlidBallTexturePressed(const std::string& fileName);
    void loadSlidBallTextureDisabled(const std::string& fileName);
    // Replaces the progress image (a switched-off slider shows another one).
    void loadProgressBarTexture(const std::string& fileName);
    Texture* getBarTexture() const { return m_bar; }
    Texture* getProgressBarTexture() const { return m_progress; }
    Texture* getDisplayedBallTexture() const;

    int getMaxPercent() const { return m_maxPercent; }
    void setMaxPercent(int maxPercent);
    int getPercent() const { return m_percent; }
    // Clamped to 0..max; reports nothing.
    void setPercent(int percent);
    // Where the thumb's centre is, in the slider's own space.
    Vec2 getBallPosition() const;

    void addEventListener(EventCallback callback) { m_eventCallback = std::move(callback); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void draw(Renderer& renderer, const DrawCommand& command) override;

    static constexpr int kDefaultMaxPercent = 100;

protected:
    Slider() = default;

private:
    void followTouch(const Touch& touch);
    void emitEvent(EventType type);

    RefPtr<Texture> m_bar;
    RefPtr<Texture> m_progress;
    RefPtr<Texture> m_ballNormal;
    RefPtr<Texture> m_ballPressed;
    RefPtr<Texture> m_ballDisabled;
    int m_maxPercent { kDefaultMaxPercent };
    int m_percent { 0 };
    EventCallback m_eventCallback;
};

} // namespace eng
