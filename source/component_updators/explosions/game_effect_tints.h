#pragma once
// The tints of electrocution (the owner's sprites flash black) and freezing (they drift towards ice
// blue and their animation is held), over the owner and all its descendants. Main thread only.

class GameEffectComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// One frame of the tint: on the last frame the sprites are first given their colour back and their
// "stand" animation, and a player's controls come back; `dark` is the frame's coin of the electrocution.
void TintEffectSprites(ZEF::EntityManager& manager, ZEF::Entity* owner, const GameEffectComponent& effect,
                       bool last_frame, bool dark);
// White colour for every enabled sprite of the hierarchy (an effect entity that goes away early).
void ResetHierarchySpriteColours(ZEF::EntityManager& manager, ZEF::Entity* owner);
