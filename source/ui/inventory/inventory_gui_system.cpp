/*
 * Runs the interface of one entity per UpdateComponent call and hands results from step to step
 * through the shared inventory frame. The frame is prepared first, UpdateWorkshops then widens the
 * right to edit, Toggle reads that right when the screen opens, and DrawScreen draws the
 * inventories and applies the changes asked for. The HUD is drawn after that, so a request for an
 * active item made there waits for the entity's next update. PreUpdate resets what is counted per
 * game frame, and ShowInteractionHint draws into the same component's context for callers
 * elsewhere.
 */
#include "ui/inventory/inventory_gui_system.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/system_auto_creator.h"
#include "component_updators/items/action_cards.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/item_pick_upper_system.h"
#include "component_updators/items/item_placement.h"
#include "components/items/inventory2_component.h"
#include "components/items/item_component.h"
#include "components/player/controls_component.h"
#include "components/projectiles/hitbox_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"
#include "ui/inventory/boss_bar.h"
#include "ui/inventory/debug_summoner_panel.h"
#include "ui/inventory/effect_icons.h"
#include "ui/inventory/inventory_grid.h"
#include "ui/inventory/inventory_gui_frame.h"
#include "ui/inventory/inventory_gui_settings.h"
#include "ui/inventory/inventory_hud.h"
#include "utils/logger/logger.h"

#include <algorithm>

ZEF_REGISTER_SYSTEM(InventoryGuiSystem);

void RegisterInventoryGuiSystem() {}

namespace {

constexpr int kEscapeKey = 41;
constexpr int kLeftCtrlKey = 224;
constexpr int kRightCtrlKey = 228;
constexpr const char* kBackground = "data/ui_gfx/inventory_large/background.png";
constexpr const char* kInactiveOverlay = "data/ui_gfx/inventory_large/inventory_box_inactive_overlay.png";
constexpr float kBackgroundDepth = 1000.0f;
constexpr float kOpenOverlayAlpha = 0.5f;
constexpr uint64_t kHintFadeId = 307;
constexpr uint64_t kHintTextId = 309;

// Both hitboxes are compared in world space and touching edges count as overlap: boxes spanning 0
// to 10 and 10 to 20 on x meet at 10. An entity without an enabled hitbox overlaps nothing.
bool HitboxesOverlap(ZEF::EntityManager& manager, ZEF::Entity* a, ZEF::Entity* b)
{
    const auto* box_a = manager.GetFirstComponent<HitboxComponent>(a);
    const auto* box_b = manager.GetFirstComponent<HitboxComponent>(b);
    if (!box_a || !box_b) {
        return false;
    }
    const HitboxWorldRect ra = HitboxWorldBox(*a, *box_a);
    const HitboxWorldRect rb = HitboxWorldBox(*b, *box_b);
    return ra.min.x <= rb.max.x && rb.min.x <= ra.max.x && ra.min.y <= rb.max.y && rb.min.y <= ra.max.y;
}

bool OverlapsTagged(ZEF::EntityManager& manager, ZEF::Entity* entity, const std::string& tag)
{
    const std::vector<ZEF::Entity*>* tagged = manager.GetEntitiesWithTag(tag);
    if (!tagged) {
        return false;
    }
    return std::any_of(tagged->begin(), tagged->end(),
                       [&](ZEF::Entity* other) { return HitboxesOverlap(manager, entity, other); });
}

// Draws the full inventory's title and its grid of cards. The grid is shown even when editing is
// not allowed, but then its items lack the draggable flag and are covered by the inactive
// overlays.
void DrawActionStorage(ImGuiContext& gui, const Inventory2Component& inventory, bool can_edit)
{
    const InventoryGuiFrame& frame = GetInventoryGuiFrame();
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    gui.LayoutBegin(ImGuiLayoutKind::kHorizontal, s.full_inventory_offset_x + s.bars_pos_x, s.bars_pos_y,
                    2.0f, 2.0f);
    gui.Text(299, 0.0f, 0.0f, "$hud_title_actionstorage", ImGuiFlags::kPlaceAbove, 0.0f, 1.0f, ImGuiFontRef{},
             gui.GetTheme().text_colour);
    InventorySlotGridArgs grid;
    grid.id = 301;
    grid.columns = inventory.full_inventory_slots_x;
    grid.rows = inventory.full_inventory_slots_y;
    grid.container = frame.full;
    grid.item_flags = can_edit ? InventoryItemFlags::kDraggable : InventoryItemFlags::kNoHoverGrowth;
    const ImGuiWidgetResult result = DrawInventoryItemSlot(gui, grid);
    if (!can_edit) {
        gui.LayoutPushGroup(false);
        // The overlays cover the cells, whose pitch is the cell image's.
        const float pitch = grid.columns > 0 ? result.w / static_cast<float>(grid.columns) : 0.0f;
        for (int column = 0; column < grid.columns; ++column) {
            gui.ImageFile(1, result.x + static_cast<float>(column) * pitch, result.y, kInactiveOverlay, 1.0f,
                          -10.0f, 1.0f, ImGuiFlags::kNotClickable, 0.0f);
        }
        gui.LayoutPopGroup();
    }
    gui.LayoutEnd();
}

// The background is made for a GUI screen of 640 x 360 units, which a GUI scale rounded down to a whole
// number of pixels makes larger (960 x 540 at a 960 x 540 window): it grows to cover the whole screen
// from its place, never shrinks.
float BackgroundScale(ImGuiContext& gui, float x, float y)
{
    as::Sprite* sprite = GetGuiImage(kBackground);
    const GuiVec2 size = sprite ? sprite->GetTextureSize() : GuiVec2{0.0f, 0.0f};
    // A missing or empty image keeps scale 1, which also avoids the division by zero below.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return 1.0f;
    }
    const GuiVec2 screen = gui.GetVirtualScreenSize();
    // The larger of the two ratios wins, so both directions are covered: at place 0, 0 a 640 x 360
    // image on a 960 x 540 screen gives 1.5. The 1.0 keeps the image from shrinking on a smaller
    // screen.
    return std::max({1.0f, (screen.x - x) / size.x, (screen.y - y) / size.y});
}

} // namespace

namespace {

// Whether the component made the context it points at: a copy carries its original's.
bool OwnsContext(const InventoryGuiComponent& component)
{
    for (const ZEF::AutoDeleter* deleter : component.mAutoDeleters) {
        // A pointer alone does not show ownership; one of this component's own deleters must hold
        // the same pointer. Otherwise OnComponentAddedToEntity gives the component a new context.
        if (component.imgui && deleter->mRemembersPointer && deleter->mPointer == component.imgui) {
            return true;
        }
    }
    return false;
}

} // namespace

// Also called from UpdateComponent when a component has no context yet. The ownership test makes a
// repeated call harmless, since a component that made its context keeps it.
void InventoryGuiSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, InventoryGuiComponent* component)
{
    if (OwnsContext(*component)) {
        return;
    }
    // Every component draws in a context of its own, deleted with it.
    component->imgui = new ImGuiContext(kInventoryGuiPriority, "Inventory gui");
    component->AddAutoDeleter(component->imgui);
    logger << "InventoryGui - ImGuiContext created\n";
}

void InventoryGuiSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    frame.hint_count = 0;
    // Stamping the current frame keeps ShowInteractionHint from resetting the count a second time
    // within this frame.
    frame.hint_frame = GetGuiEnvironment().game_frame;
    frame.sorted_this_frame = false;
    // Each enabled component darkens the world again in its update; one disabled while its screen was
    // open must not leave the world dark.
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    if (s.set_world_overlay_alpha) {
        s.set_world_overlay_alpha(0.0f);
    }
}

// Must run after the frame is prepared, which sets the right to edit back to the debug value, and
// before Toggle, which reads it. This code only ever grants the right.
void InventoryGuiSystem::UpdateWorkshops(ZEF::Entity* entity, InventoryGuiComponent& component)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    if (const std::vector<ZEF::Entity*>* workshops = mEntityManager->GetEntitiesWithTag("workshop")) {
        for (ZEF::Entity* workshop : *workshops) {
            if (!HitboxesOverlap(*mEntityManager, entity, workshop)) {
                continue;
            }
            frame.can_edit = true;
            // An untouched workshop opens the screen once: its tag is removed here, while the list
            // being walked belongs to the other tag. An entity that has already opened the screen
            // by its control where editing was allowed gets no automatic opening.
            if (workshop->HasTag("workshop_untouched") && !component.has_opened_inventory_edit) {
                mEntityManager->RemoveTag(workshop, "workshop_untouched");
                component.mActive = true;
                break;
            }
        }
    }
    if (GetGameEffectComponent(mEntityManager, entity, GAME_EFFECT::EDIT_WANDS_EVERYWHERE)) {
        frame.can_edit = true;
    }
    if (OverlapsTagged(*mEntityManager, entity, "workshop_show_hint")) {
        const InventoryGuiSettings& s = GetInventoryGuiSettings();
        const std::string label = s.inventory_key_label ? s.inventory_key_label() : "[I]";
        std::string text = GuiTranslate("$hint_editwands");
        // Only the first mark is replaced, and a translation without it is shown as it stands.
        // With the fallback label, "Press $0" would become "Press [I]".
        if (const size_t at = text.find("$0"); at != std::string::npos) {
            text.replace(at, 2, label);
        }
        ShowInteractionHint(*mEntityManager, entity, text, false, {1.0f, 1.0f, 1.0f, 1.0f});
    }
}

void InventoryGuiSystem::Toggle(ZEF::Entity* entity, InventoryGuiComponent& component)
{
    const InventoryGuiFrame& frame = GetInventoryGuiFrame();
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    const bool ctrl = s.key_held && (s.key_held(kLeftCtrlKey) || s.key_held(kRightCtrlKey));
    // Neither key nor Escape has an effect during a drag or while a Ctrl key is held, so the
    // screen cannot close under a card that is being carried.
    if (component.imgui->IsDragActive() || ctrl) {
        return;
    }
    const auto* controls = mEntityManager->GetFirstComponent<ControlsComponent>(entity);
    // The control stores the frame of its last press, so comparing it with the current frame
    // reacts once per press, not for as long as the button is held.
    const bool key = controls && controls->mButtonFrameInventory == GetGuiEnvironment().game_frame;
    const bool escape = component.mActive && GuiKeyJustDown(kEscapeKey);
    if (!key && !escape) {
        return;
    }
    // Both inputs lead to this one flip, so the inventory control and Escape pressed in the same
    // frame close the screen once instead of closing and reopening it.
    component.mActive = !component.mActive;
    if (component.mActive && frame.can_edit) {
        // Remembered only when editing was allowed at that moment; from then on UpdateWorkshops no
        // longer opens the screen by itself.
        component.has_opened_inventory_edit = true;
    }
    if (!component.mActive && frame.active_item) {
        InitItemActionEntity(*mEntityManager, entity, frame.active_item);
    }
}

// Draws the background first, then the wand boxes and the card storage, and applies changes only
// after these have reported them. The selected cell is handed back for the HUD, which draws the
// quick inventory.
void InventoryGuiSystem::DrawScreen(ZEF::Entity* entity, InventoryGuiComponent& component,
                                    kuvo::math::CVector2<int>& selected)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    ImGuiContext& gui = *component.imgui;
    const int32_t now = GetGuiEnvironment().game_frame;
    if (component.mActive) {
        const InventoryGuiSettings& s = GetInventoryGuiSettings();
        gui.ImageFile(1, s.background_x, s.background_y, kBackground, 1.0f, kBackgroundDepth,
                      BackgroundScale(gui, s.background_x, s.background_y), ImGuiFlags::kNotClickable, 0.0f);
        // PreUpdate clears the flag, so sorting happens at most once in a game frame, and before
        // the grids below read the items' slots.
        if (!frame.sorted_this_frame) {
            frame.sorted_this_frame = true;
            SortInventoryItems(*mEntityManager, entity);
        }
    }
    // Without the inventory component or either child container there is nothing to lay out; the
    // caller's default selection then stays in place.
    if (!frame.inventory || !frame.quick || !frame.full) {
        return;
    }
    const auto* active_item =
        frame.active_item
            ? mEntityManager->GetFirstComponentIncludingDisabled<ItemComponent>(frame.active_item)
            : nullptr;
    // Column -1 lies outside the grid, so no cell is highlighted when there is no active item.
    selected = active_item ? active_item->inventory_slot : kuvo::math::CVector2<int>(-1, 1);
    if (component.mActive) {
        gui.PushStyle();
        gui.FadeIn(295, 0.1f, 0.0f, false);
        gui.PopInScale(297, 0.07f, false);
        DrawInventoryBox(gui, frame.can_edit);
        gui.PopStyle();
    }
    // The storage can also be shown with the screen closed: a last visible frame of 500 keeps it
    // drawn up to and including game frame 500.
    if (component.mActive || component.mLastFrameActionsVisible >= now) {
        DrawActionStorage(gui, *frame.inventory, frame.can_edit);
    }
    DebugSummonerPanel(*mEntityManager, entity, component, gui);
    // Rebuilds the wand that was active when the update began, before the pending request below
    // can make another item active.
    if (frame.wand_changed && frame.active_item) {
        InitItemActionEntity(*mEntityManager, entity, frame.active_item);
    }
    // Serves requests made while drawing above as well as one carried over from the last update.
    // Clearing the flag matters: the next preparation would otherwise take the same request over
    // again.
    if (frame.pending_requested) {
        SetActiveItem(*mEntityManager, entity, frame.pending_active_item, false, true);
        frame.pending_requested = false;
    }
}

void InventoryGuiSystem::UpdateComponent(ZEF::Entity* entity, InventoryGuiComponent* component)
{
    if (!component->imgui) {
        OnComponentAddedToEntity(entity, component);
    }
    ImGuiContext& gui = *component->imgui;
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    const int32_t now = GetGuiEnvironment().game_frame;
    gui.StartFrame(component->mActive ? 1 : 0);
    // A click on the HUD itself keeps it shown as an inventory interaction does.
    bool visible = now - component->mLastFrameInteracted < kInventoryGuiVisibleFrames ||
                   gui.FramesSinceLastInteraction() < kInventoryGuiVisibleFrames || s.always_visible;
    // Taken before the workshop step, so a screen that opens by itself gets its opening sound just
    // as one opened by the control does.
    const bool was_active = component->mActive;
    PrepareInventoryGuiFrame(*mEntityManager, entity);
    UpdateWorkshops(entity, *component);
    Toggle(entity, *component);
    kuvo::math::CVector2<int> selected(-1, 1);
    DrawScreen(entity, *component, selected);
    // An open screen keeps the interface shown however long ago the last interaction was.
    visible = visible || component->mActive;
    DrawHud(entity, *component, gui,
            GetInventoryGuiFrame().inventory ? GetInventoryGuiFrame().inventory->quick_inventory_slots : 0,
            selected);
    DrawEffectIconColumn(*mEntityManager, entity, *component, gui);
    DrawBossHealthBar(*mEntityManager, entity, *component, gui);
    // Covers a share of the remaining distance each frame, quick at first and slower towards the
    // end. At a sixtieth of a second per frame the share is one sixth: from 0 the alpha goes to
    // about 0.17, then 0.31.
    component->mAlpha += ((visible ? 1.0f : 0.0f) - component->mAlpha) * mDeltaTime * 10.0f;
    gui.SetAlpha(component->mAlpha);
    const float overlay_target = component->mActive ? kOpenOverlayAlpha : 0.0f;
    // The same easing with a smaller factor, towards 0.5 while open: at a sixtieth of a second the
    // first step from 0 is about 0.058.
    component->mBackgroundOverlayAlpha +=
        (overlay_target - component->mBackgroundOverlayAlpha) * mDeltaTime * 7.0f;
    if (s.set_world_overlay_alpha) {
        s.set_world_overlay_alpha(component->mBackgroundOverlayAlpha);
    }
    if (component->mActive != was_active) {
        PlayGuiSound(component->mActive ? "ui/inventory_open" : "ui/inventory_close");
    }
}

bool ShowInteractionHint(ZEF::EntityManager& manager, ZEF::Entity* entity, const std::string& text,
                         bool force, const kuvo::CColorFloat& colour)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    const int32_t now = GetGuiEnvironment().game_frame;
    if (frame.hint_frame != now) {
        frame.hint_frame = now;
        frame.hint_count = 0;
    }
    // Counted before the checks below, so a hint that is not drawn still takes up its line and
    // later hints stand higher.
    ++frame.hint_count;
    auto* component = entity ? manager.GetFirstComponent<InventoryGuiComponent>(entity) : nullptr;
    if (!component || !component->imgui || (component->mActive && !force)) {
        return false;
    }
    ImGuiContext& gui = *component->imgui;
    const GuiVec2 screen = gui.GetVirtualScreenSize();
    // On a screen 360 units high the first hint gets 11 percent and stands at y 320.4, the second
    // gets 15 percent and stands at 306.
    const float percent = static_cast<float>(frame.hint_count * 4 + 7);
    const float y = screen.y * (1.0f - percent / 100.0f);
    gui.PushStyle();
    gui.FadeIn(kHintFadeId, 0.1f, 0.0f, false);
    // Each line needs a text id of its own: the first uses 309, the second 309 + 65536 = 65845.
    // The fade id is shared by all lines.
    gui.Text(kHintTextId + static_cast<uint64_t>(frame.hint_count - 1) * 0x10000, screen.x * 0.5f, y, text,
             ImGuiFlags::kCentreX, 1000.0f, 1.0f, ImGuiFontRef{}, colour);
    gui.PopStyle();
    const auto* controls = manager.GetFirstComponent<ControlsComponent>(entity);
    // The press is reported only for a hint that was drawn; the early return above answers false
    // even if the control went down.
    return controls && controls->mButtonFrameInteract == now;
}

bool IsInventoryScreenOpen(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    const auto* component = entity ? manager.GetFirstComponent<InventoryGuiComponent>(entity) : nullptr;
    return component && component->mActive;
}
