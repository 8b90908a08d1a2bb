#pragma once
// The boss's health bar at the bottom of the HUD: drawn while the active boss (the last entity tagged
// "boss_centipede_active") is within 1500 world units of the player and the inventory screen is closed.
// Its width grows with the orbs found, whatever the boss's maximum health. Main thread only.

#include <cstdint>

class ImGuiContext;
class InventoryGuiComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// World units within which the bar shows, the edge included.
inline constexpr float kBossBarReach = 1500.0f;

bool IsBossWithinBarReach(float dx, float dy);
// The bar's width per internal hit point, so that its width is 50 x scale x sqrt(n) + 2 with n the orbs
// found plus one, at most the orbs there are.
float BossBarUnitWidth(float max_hp, int32_t orbs_found, int32_t orbs_total, float bars_scale);
void DrawBossHealthBar(ZEF::EntityManager& manager, ZEF::Entity* owner,
                       const InventoryGuiComponent& component, ImGuiContext& gui);
