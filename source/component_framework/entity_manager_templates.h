#pragma once
// Bodies of the entity manager's typed access and message templates. Include this header where
// GetFirstComponent<C>, the iterators or the message sends are used.

#include "component_framework/component.h"
#include "component_framework/component_buffer.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/message_handler.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ZEF {

// [SECTION] Typed component access

namespace impl {
// The first component of the entity's chain in buffer that accept takes; null without a buffer. The
// buffer of C's type id is always a ComponentBuffer<C> (registration makes it), so the chain is walked
// in its arrays without the interface's calls: systems ask for components of other entities at every
// update.
template <typename C, typename Accept>
C* FirstInChain(const ComponentBufferBase* base, const Entity* entity, Accept accept)
{
    const auto* buffer = static_cast<const ComponentBuffer<C>*>(base);
    if (!buffer || buffer->mCount == 0) {
        return nullptr;
    }
    for (int32_t slot = buffer->FirstSlot(entity); slot > -1; slot = buffer->NextSlot(slot)) {
        C* component = buffer->mComponents[static_cast<std::size_t>(slot)];
        if (accept(component)) {
            return component;
        }
    }
    return nullptr;
}
} // namespace impl

template <typename C> C* EntityManager::GetFirstComponent(Entity* entity) const
{
    if (!entity) {
        return nullptr;
    }
    return impl::FirstInChain<C>(GetComponentBuffer(GetComponentTypeId<C>()), entity,
                                 [](const Component* component) { return component->mIsEnabled; });
}

template <typename C> C* EntityManager::GetFirstComponentIncludingDisabled(Entity* entity) const
{
    if (!entity) {
        return nullptr;
    }
    const ComponentBufferBase* buffer = GetComponentBuffer(GetComponentTypeId<C>());
    if (!buffer) {
        return nullptr;
    }
    const int32_t slot = buffer->FirstSlot(entity);
    return slot > -1 ? static_cast<C*>(buffer->ComponentAt(slot)) : nullptr;
}

template <typename C> C* EntityManager::GetFirstComponentWithTag(Entity* entity, const std::string& tag) const
{
    if (!entity) {
        return nullptr;
    }
    return impl::FirstInChain<C>(
        GetComponentBuffer(GetComponentTypeId<C>()), entity,
        [&tag](const Component* component) { return component->mIsEnabled && component->HasTag(tag); });
}

template <typename C> ComponentIterator<C> EntityManager::GetComponentIterator(Entity* entity) const
{
    ComponentIterator<C> iterator;
    if (!entity) {
        return iterator;
    }
    ComponentBufferBase* buffer = GetComponentBuffer(GetComponentTypeId<C>());
    if (!buffer) {
        return iterator;
    }
    iterator.mBuffer = buffer;
    iterator.mFirstSlot = buffer->FirstSlot(entity);
    iterator.mNextLinks = buffer->NextSlotArray();
    iterator.mCurrentSlot = iterator.mFirstSlot;
    return iterator;
}

template <typename C> C* ComponentIterator<C>::Next()
{
    while (mCurrentSlot >= 0) {
        Component* component = mBuffer->ComponentAt(mCurrentSlot);
        // at() range-checks: a chain leaving the link array is a broken buffer invariant.
        mCurrentSlot = mNextLinks->at(static_cast<std::size_t>(mCurrentSlot));
        if (component) {
            return static_cast<C*>(component);
        }
    }
    return nullptr;
}

template <typename C> C* ComponentIterator<C>::NextEnabled()
{
    return NextEnabledWithTags(0);
}

template <typename C> C* ComponentIterator<C>::NextEnabledWithTags(uint64_t mask)
{
    while (mCurrentSlot >= 0) {
        Component* component = mBuffer->ComponentAt(mCurrentSlot);
        // at() range-checks: a chain leaving the link array is a broken buffer invariant.
        mCurrentSlot = mNextLinks->at(static_cast<std::size_t>(mCurrentSlot));
        if (component && component->mIsEnabled && (component->mTags & mask) == mask) {
            return static_cast<C*>(component);
        }
    }
    return nullptr;
}

template <typename C> BufferIterator<C> EntityManager::GetBufferIterator() const
{
    BufferIterator<C> iterator;
    iterator.mBuffer = GetComponentBuffer(GetComponentTypeId<C>());
    iterator.mEndPosition = iterator.mBuffer ? iterator.mBuffer->SlotCount() : 0;
    return iterator;
}

template <typename C> C* BufferIterator<C>::NextEnabled()
{
    if (!mBuffer) {
        return nullptr;
    }
    mCurrentEntity = nullptr;
    while (mNextPosition < mEndPosition) {
        const int32_t slot = mNextPosition++;
        Component* component = mBuffer->ComponentAt(slot);
        if (!component) {
            continue;
        }
        mCurrentEntity = mBuffer->EntityAt(slot);
        if (component->mIsEnabled) {
            return static_cast<C*>(component);
        }
    }
    return nullptr;
}

template <typename C>
void EntityManager::GetEntitiesWithComponentInBox(const kuvo::math::CVector2<float>& min,
                                                  const kuvo::math::CVector2<float>& max,
                                                  std::vector<Entity*>& entities) const
{
    const ComponentBufferBase* buffer = GetComponentBuffer(GetComponentTypeId<C>());
    if (!buffer) {
        return;
    }
    for (int32_t slot = 0; slot < buffer->SlotCount(); ++slot) {
        if (!buffer->ComponentAt(slot)) {
            continue;
        }
        Entity* entity = buffer->EntityAt(slot);
        if (entity->mKillState > 0) {
            continue;
        }
        const kuvo::math::CVector2<float>& p = entity->GetPosition();
        if (min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y) {
            entities.push_back(entity);
        }
    }
}

// [SECTION] Messages

template <typename M> void EntityManager::SendMessageToEntityAndChildren(Entity* entity, M* message)
{
    if (!entity) {
        return;
    }
    SendMessage(entity, message);
    if (!entity->mChildren) {
        return;
    }
    // A handler may add or remove children while the walk is under way, which moves or frees the child
    // vector: the walk goes over a copy of the children the entity had after its own send and passes over
    // one that has left it since. The usual few are copied on the stack, a larger family to the heap.
    constexpr std::size_t kInlineChildren = 16;
    const std::size_t count = entity->mChildren->size();
    std::array<Entity*, kInlineChildren> inline_children;
    std::vector<Entity*> heap_children;
    Entity* const* children = inline_children.data();
    if (count <= kInlineChildren) {
        std::copy(entity->mChildren->begin(), entity->mChildren->end(), inline_children.begin());
    } else {
        heap_children = *entity->mChildren;
        children = heap_children.data();
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (children[i]->mParent == entity) {
            SendMessageToEntityAndChildren(children[i], message);
        }
    }
}

} // namespace ZEF
