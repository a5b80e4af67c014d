/*
 * Keeps one process-wide table of callables that build screens, so code can open a screen without
 * depending on its class. The setters fill or replace a slot, and the create functions call what
 * is there or log and return null. Both sides check the id first, so one outside the table is
 * ignored on registration.
 */
#include "game/core/ScreenFactories.h"

#include "engine/base/Log.h"

#include <array>
#include <cstddef>

namespace {

struct Table {
    std::array<ScreenFactories::SceneFactory, static_cast<std::size_t>(ScreenFactories::SceneId::COUNT)> scenes;
    std::array<ScreenFactories::LayerFactory, static_cast<std::size_t>(ScreenFactories::LayerId::COUNT)> layers;
    ScreenFactories::SettingsFactory settings;
};

// Built on first use, so factories can be registered even during the static initialisation of
// other units.
Table& table()
{
    static Table instance;
    return instance;
}

template <typename Id>
std::size_t slot(Id id)
{
    return static_cast<std::size_t>(id);
}

// COUNT itself is rejected, and a negative id becomes a huge unsigned value and fails the same
// test.
template <typename Id, typename Slots>
bool valid(Id id, const Slots& slots)
{
    return slot(id) < slots.size();
}

} // namespace

void ScreenFactories::setSceneFactory(SceneId id, SceneFactory factory)
{
    if (valid(id, table().scenes))
        table().scenes[slot(id)] = std::move(factory);
}

void ScreenFactories::setLayerFactory(LayerId id, LayerFactory factory)
{
    if (valid(id, table().layers))
        table().layers[slot(id)] = std::move(factory);
}

void ScreenFactories::setSettingsFactory(SettingsFactory factory)
{
    table().settings = std::move(factory);
}

eng::Scene* ScreenFactories::createScene(SceneId id)
{
    if (valid(id, table().scenes) && table().scenes[slot(id)])
        return table().scenes[slot(id)]();
    eng::log("No factory for scene %d", static_cast<int>(id));
    return nullptr;
}

BaseLayer* ScreenFactories::createLayer(LayerId id)
{
    if (valid(id, table().layers) && table().layers[slot(id)])
        return table().layers[slot(id)]();
    eng::log("No factory for screen %d", static_cast<int>(id));
    return nullptr;
}

BaseLayer* ScreenFactories::createSettingsScreen(KRSettingsScreenDelegate* delegate)
{
    if (table().settings)
        return table().settings(delegate);
    eng::log("No factory for the settings screen");
    return nullptr;
}

void ScreenFactories::clear()
{
    table() = Table {};
}
