#pragma once

#include <functional>

namespace eng {
class Scene;
}
class BaseLayer;
class KRSettingsScreenDelegate;

// Screens that a subsystem opens although they belong to one above it: the mine
// returns to the town, the settings screen to the home screen, the pause screen
// opens the settings, support and leaderboard screens. The launch fills the
// table, so the game's libraries keep a strict order. An empty slot yields null
// (logged), and every caller tests for it.
class ScreenFactories {
public:
    enum class SceneId { HOME, TOWN, COUNT };
    enum class LayerId { SUPPORT, LEADERBOARD, COUNT };

    using SceneFactory = std::function<eng::Scene*()>;
    using LayerFactory = std::function<BaseLayer*()>;
    // The settings screen is handed the scene layer to report a logout to.
    using SettingsFactory = std::function<BaseLayer*(KRSettingsScreenDelegate* delegate)>;

    static void setSceneFactory(SceneId id, SceneFactory factory);
    static void setLayerFactory(LayerId id, LayerFactory factory);
    static void setSettingsFactory(SettingsFactory factory);

    // Autoreleased results, or null when the slot is empty or the factory failed.
    static eng::Scene* createScene(SceneId id);
    static BaseLayer* createLayer(LayerId id);
    static BaseLayer* createSettingsScreen(KRSettingsScreenDelegate* delegate);

    // Empties every slot (tests install their own stand-ins).
    static void clear();
};
