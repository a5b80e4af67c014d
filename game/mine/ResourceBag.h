#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Sprite.h"

// A bag of ore that the server reports lying on a tile; the mine finds it on the
// tile by its name and the player collects it by touching the tile. Collecting
// goes through the server, which reports the new totals, so the counts are only
// what the reply said the bag holds.
class ResourceBag : public eng::Sprite {
public:
    static constexpr const char* kImage = "resourceBag.png";
    static constexpr const char* kNodeName = "ResourceBag";

    // Both arguments are ignored (callers pass 1 and the origin).
    static ResourceBag* create(int kind, eng::Vec2 position);

    void setResourceGold(int count) { resourceGold = count; }
    int getResourceGold() const { return resourceGold; }
    void setResourceSilver(int count) { resourceSilver = count; }
    int getResourceSilver() const { return resourceSilver; }
    void setResourceCoal(int count) { resourceCoal = count; }
    int getResourceCoal() const { return resourceCoal; }

protected:
    ResourceBag() = default;

private:
    int resourceGold { 0 };
    int resourceSilver { 0 };
    int resourceCoal { 0 };
};
