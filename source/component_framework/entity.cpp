/*
 * Links entities into a parent-child tree, marks them killed, reports changes of watched entities
 * to AreaChanges and finds entities by id. Kill only sets a state on an entity and its
 * descendants; from then on GetEntity returns null for them, while the map entry stays until
 * RemoveEntity, which the destructor calls. The destructor also cuts the links to the current
 * parent and children.
 */
#include "component_framework/entity.h"

#include "component_framework/area_changes.h"
#include "component_framework/tag_manager.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <limits>

namespace ZEF {

Entity::Entity(int32_t id) : mId(id) {}

Entity::~Entity()
{
    if ((mWatchFlags & kWatchedEver) != 0) { // only an entity a reader armed is ever logged
        AreaChanges::Get().Forget(this);
    }
    EntityRegistry::RemoveEntity(static_cast<uint32_t>(mId));
    RemoveFromParent();
    mParent = nullptr;
    if (mChildren) {
        // Children are not deleted with their parent. Without the null, a child's own destructor
        // would call RemoveChild on the freed parent.
        for (Entity* child : *mChildren) {
            child->mParent = nullptr;
        }
        delete mChildren;
        mChildren = nullptr;
    }
}

// Returns child in every case, refused or not, so the result does not tell whether the link was
// made.
Entity* Entity::AddChild(Entity* child)
{
    if (!child) {
        return child;
    }
    // A child placed under itself or one of its own descendants would make a cycle: every walk of the
    // tree (kill, messages, saving) would then never end.
    for (const Entity* ancestor = this; ancestor; ancestor = ancestor->mParent) {
        if (ancestor == child) {
            logger_error << "Error! Entity::AddChild - entity " << child->mId
                         << " can't be added under its own descendant " << mId << "\n";
            return child;
        }
    }
    if (!mChildren) {
        mChildren = new std::vector<Entity*>();
    }
    if (std::find(mChildren->begin(), mChildren->end(), child) == mChildren->end()) {
        mChildren->push_back(child);
    }
    child->mParent = this;
    return child;
}

void Entity::RemoveChild(Entity* child)
{
    if (!mChildren) {
        return;
    }
    auto found = std::find(mChildren->begin(), mChildren->end(), child);
    // The last child fills the gap, so order is not kept: removing b from a, b, c, d leaves a, d,
    // c.
    if (found != mChildren->end()) {
        *found = mChildren->back();
        mChildren->pop_back();
    }
    if (child) {
        child->mParent = nullptr;
    }
}

void Entity::RemoveFromParent()
{
    if (mParent) {
        mParent->RemoveChild(this);
    }
}

int32_t Entity::GetChildCount() const
{
    return mChildren ? static_cast<int32_t>(mChildren->size()) : 0;
}

void Entity::SetScale(const kuvo::math::CVector2<float>& scale)
{
    // Compared before the store overwrites the old scale. A NaN never compares equal, so it counts
    // as a change each time.
    const bool same = mTransform.scale.x == scale.x && mTransform.scale.y == scale.y;
    mTransform.scale = scale;
    if (!same) {
        NoteAreaChange();
    }
}

void Entity::SetTransform(const kuvo::math::CXForm<float>& transform)
{
    SetRotation(transform.rotation);
    SetScale(transform.scale);
    SetPosition(transform.position);
}

void Entity::LeaveAreaWatch(int inside)
{
    // Bit n of inside stands for side n, and told gathers the readers of the sides that were left.
    // With readers {1, 3, 2, 0} and inside 14, only side 0 was left, so told is 1: side 0 opens,
    // while sides 1 and 2 stay because reader bit 2 still bounds them.
    uint8_t told = 0;
    for (int side = 0; side < 4; ++side) {
        told |= (inside & (1 << side)) == 0 ? mWatchReaders[side] : uint8_t{0};
    }
    // The sides the told readers alone bound open (the ones left by among them): they bound them again as
    // they look again, as if the watch were armed afresh. A side another reader bounds too keeps the
    // bound, which holds the position.
    for (int side = 0; side < 4; ++side) {
        if ((mWatchReaders[side] & ~told) == 0) {
            mWatchReaders[side] = 0;
            mWatch[side] = -std::numeric_limits<float>::infinity();
        }
    }
    if (told != 0) {
        AreaChanges::Get().Add(this, AreaChanges::Kind::kMoved, told);
    }
}

void Entity::NoteAreaChange()
{
    if ((mWatchFlags & kWatchedEver) != 0) {
        // Drops every other watch flag but keeps this one, since the destructor relies on it to
        // call Forget.
        mWatchFlags = kWatchedEver;
        AreaChanges::Get().Add(this, AreaChanges::Kind::kChanged, AreaReaderBit(-1));
    }
}

void Entity::Kill()
{
    // The guard keeps state 2, which ComponentUpdator sets on an entity it has collected, from
    // falling back to 1 and being collected a second time.
    if (mKillState < 1) {
        mKillState = 1;
        NoteAreaChange(); // a reader may keep what it found among the living
    }
    if (!mChildren) {
        return;
    }
    // Runs even when this entity was marked before, so a child added since then is marked too.
    for (Entity* child : *mChildren) {
        child->Kill();
    }
}

bool Entity::HasTag(const std::string& tag) const
{
    const TagManager* tags = GetEntityTagManager();
    return tags && tags->HasTag(mTags, tag);
}

std::string Entity::GetTagsString() const
{
    const TagManager* tags = GetEntityTagManager();
    return tags ? tags->MaskToString(mTags) : std::string();
}

Entity* FindChildEntityByName(const Entity* entity, const std::string& name)
{
    if (!entity || !entity->mChildren) {
        return nullptr;
    }
    // Searches direct children only; the first match in list order wins.
    for (Entity* child : *entity->mChildren) {
        if (child->mName == name) {
            return child;
        }
    }
    return nullptr;
}

void ForEachEntityInHierarchy(Entity* entity, const std::function<void(Entity*)>& function)
{
    function(entity);
    // Read after the call, so children that function adds to this entity are visited too. The
    // count is then fixed: function must not detach this entity's children during the loop, or the
    // index would run past the end.
    const int32_t count = entity->GetChildCount();
    for (int32_t i = 0; i < count; ++i) {
        ForEachEntityInHierarchy((*entity->mChildren)[static_cast<std::size_t>(i)], function);
    }
}

} // namespace ZEF

EntityRegistry& EntityRegistry::Get()
{
    static EntityRegistry* registry = new EntityRegistry(); // never destroyed: entities outlive statics
    return *registry;
}

uint32_t EntityRegistry::AddEntity(ZEF::Entity* entity)
{
    if (!entity || entity->mKillState > 0) {
        return 0;
    }
    // A negative id wraps the same way here and in the destructor, so -1 is stored and erased
    // under 4294967295.
    const uint32_t id = static_cast<uint32_t>(entity->mId);
    Get().mEntities[id] = entity;
    return id;
}

ZEF::Entity* EntityRegistry::GetEntity(uint32_t id)
{
    // 0 is what AddEntity returns when it refuses an entity, so that result can be passed straight
    // in.
    if (id == 0) {
        return nullptr;
    }
    const auto& entities = Get().mEntities;
    const auto found = entities.find(id);
    if (found == entities.end() || found->second->mKillState > 0) {
        return nullptr;
    }
    return found->second;
}

void EntityRegistry::RemoveEntity(uint32_t id)
{
    // Erasing an absent id does nothing, so an entity that was never added can be destroyed as
    // well.
    Get().mEntities.erase(id);
}
