#pragma once
// AltarSystem: an altar names entity tags; when, for each of them, an entity carrying it stands inside
// the altar's hit box, the altar takes them all at once: each dissolves into green sparks (the cells of
// its body and the pixels of its sprites) and is killed, the altar itself glitters, its child named
// "on_sacrifice" is switched on, the game log thanks the player and one use is spent; the component
// goes with its last use. The sparks appear at the start of the next frame in which any altar exists.
// An altar with no uses left, with no, an empty or a repeated tag name, or without an enabled hit box
// never fires; a negative use count never runs out.
// Update order 100; main thread only (the spark list and the two entity lists are shared).

#include "component_framework/component_updator.h"
#include "components/world_props/altar_component.h"
#include "utils/math/vector2.h"

#include <vector>

class SpriteComponent;

class AltarSystem : public ZEF::ComponentUpdator<AltarComponent, AltarSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void PreUpdate() override;
    void OnComponentAddedToEntity(ZEF::Entity* entity, AltarComponent* altar) override;
    void UpdateComponent(ZEF::Entity* entity, AltarComponent* altar);

private:
    // The victims of this update: for each tag bit, the first present entity carrying it.
    bool MatchVictims(const AltarComponent& altar);
    void Sacrifice(ZEF::Entity* victim);

    std::vector<ZEF::Entity*> mPresent;
    std::vector<ZEF::Entity*> mVictims;
};

inline constexpr const char* kAltarThanks = "The magic spirits are happy with your generous gift";

// The world positions waiting to become sparks, shared by all altars.
std::vector<kuvo::math::CVector2<float>>& AltarSparkPositions();
// Appends the world position of every opaque pixel of the sprite's images (with its children), or, with
// one_in above 1, each with a chance of one in that many.
void AppendSpriteSparkPositions(const SpriteComponent& sprite, int one_in);
