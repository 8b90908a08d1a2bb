#pragma once
// The choice screen for a wand picked up when it may not simply be taken: the offered wand's box at the
// top, a message and a cancel button in the middle, and the player's four wand slots below. With room,
// the offered box, an empty slot or the interaction key takes the wand; with four wands, a click on one
// of them throws it out (50 units above the player's shoot position) and the new wand takes its slot.
// C or the cancel button leaves the wand where it was. The game stays paused (its own pause reason)
// while the screen is open; the game draws it every paused frame. It keeps the picker and the wands by
// entity id, so a wand destroyed meanwhile is never touched. Main thread only.

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// Opens the screen for the picker and the offered wand, pausing the game.
void OpenNewWandPickMenu(ZEF::EntityManager& manager, ZEF::Entity* picker, ZEF::Entity* wand);
// One frame of the open screen; closes it (clearing the pause) when it is done.
void DrawNewWandPickMenu(ZEF::EntityManager& manager);
