#include "game/screens/PausePanel.h"

#include "game/core/BaseLayer.h"
#include "game/core/SoundManager.h"

#include "engine/scene/Show.h"
#include "engine/ui/Slider.h"

namespace {

// Where the pause screen keeps its music slider on the panel.
constexpr int kSliderRowTag = 8000012;
constexpr int kMusicSliderTag = 8000004;

void updateMusicSlider(eng::Node* panel)
{
    eng::Node* row = panel->getChildByTag(kSliderRowTag);
    auto* slider = row ? row->getChildByTag<eng::Slider>(kMusicSliderTag) : nullptr;
    if (!slider)
        return;
    const bool on = SoundManager::getMusicStatus();
    slider->setEnabled(on);
    slider->loadProgressBarTexture(on ? "Filling.png" : "FillingDisable.png");
}

} // namespace

eng::Node* PausePanel::of(const eng::Node* screen)
{
    eng::Node* parent = screen ? screen->getParent() : nullptr;
    return parent ? parent->getChildByTag(TAG_PANEL) : nullptr;
}

void PausePanel::show(const eng::Node* screen)
{
    if (eng::Node* panel = of(screen))
        panel->runAction(eng::Show::create());
}

void PausePanel::refreshAndShow(const eng::Node* screen)
{
    if (eng::Node* panel = of(screen)) {
        updateMusicSlider(panel);
        panel->runAction(eng::Show::create());
    }
}
