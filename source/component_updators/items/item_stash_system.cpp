/*
 * Runs the open and closed looks of a stash from one frame stamp, mFrameOpened. Each update
 * compares the stamp with the current frame and asks for the matching animation; the throw and
 * move messages step in with their own.
 */
#include "component_updators/items/item_stash_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/action_cards.h"
#include "components/items/item_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/sprites/character_animation.h"

namespace {

constexpr int32_t kOpenFrames = 3; // a stash opened within this many frames still counts as open
constexpr int32_t kOpenPriority = 2;

// Through the animator the game installs.
void Play(ZEF::Entity* entity, const std::string& name, int32_t priority, const std::string& next = "",
          int32_t next_priority = 0)
{
    PlayCharacterAnimationThen(entity, name, priority, next, next_priority);
}

void Stop(ZEF::Entity* entity, const std::string& name)
{
    StopCharacterAnimation(entity, name);
}

} // namespace

void ItemStashSystem::UpdateComponent(ZEF::Entity* entity, ItemStashComponent* stash)
{
    const int32_t now = ItemFrame();
    // Done once, on the first update with the flag set, and for direct children only; items put in
    // later are not touched.
    if (stash->init_children) {
        for (size_t i = 0; entity->mChildren && i < entity->mChildren->size(); ++i) {
            ZEF::Entity* child = (*entity->mChildren)[i];
            for (ZEF::Component* component : mEntityManager->GetAllComponents(child)) {
                component->SetEnabled(child, false);
            }
        }
        stash->init_children = false;
    }
    // Negative means never opened, so no animation is asked for.
    if (stash->mFrameOpened < 0) {
        return;
    }
    // The stamp has to be renewed to stay open: last opened at frame 100, the stash is open
    // through frame 102 and closes from 103.
    if (now - stash->mFrameOpened < kOpenFrames) {
        Stop(entity, "stand");
        // Once open, the pose holds against the opening asked for again in each frame.
        Play(entity, "opening", 0, "open", kOpenPriority);
        return;
    }
    // The open pose has priority 2 and closing only 0, so the pose must be stopped first or it
    // would hold.
    Stop(entity, "open");
    // Asks for closing until "stand" is the last entry, then leaves the animation alone.
    if (GetLastEntryName(entity) != "stand") {
        Play(entity, "closing", 0, "stand");
    }
}

void ItemStashSystem::OnMessage(ZEF::Entity* entity, ItemStashComponent* stash,
                                Message_ThrowItem* /*message*/)
{
    stash->mNextFrameOpenable = ItemFrame() + stash->throw_openable_cooldown_frames;
    if (auto* item = mEntityManager->GetFirstComponent<ItemComponent>(entity)) {
        item->is_pickable = false;
    }
    // The leftovers of an opening are stopped before "stand" is played at priority 0.
    for (const char* name : {"open", "opening", "closing"}) {
        Stop(entity, name);
    }
    Play(entity, "stand", 0);
}

void ItemStashSystem::OnMessage(ZEF::Entity* entity, ItemStashComponent* /*stash*/,
                                Message_MoveItem* /*message*/)
{
    // Priority 3 lies above the open pose's 2, so the shake shows on an open stash.
    Play(entity, "shake", 3);
    InitItemActionEntity(*mEntityManager, entity, entity);
}
