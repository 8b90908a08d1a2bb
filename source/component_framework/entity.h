#pragma once
// ZEF::Entity: a named, tagged, positioned record with an id; everything it does comes from its
// components. Only ZEF::EntityManager::CreateEntity makes one and only the manager destroys one.
// Gameplay code never destroys an entity: it calls Kill, and the systems destroy it after their loop.
// Code that keeps an entity across frames keeps its id (EntityRegistry), never a pointer.

#include "component_framework/entity_value_type.h"
#include "utils/any/math_value_types.h"
#include "utils/math/vector2.h"
#include "utils/math/xform.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace ZEF {

// A number per entity file name, from 1 in the order names are first met in a run; 0: no file.
using EntityTypeID = uint32_t;

// The first 64 bytes hold what a move, the area log and an area search read together (the kill state,
// the watch and its readers, the transform, the id and the table slot), aligned so that they share one
// cache line.
class alignas(64) Entity
{
public:
    // 0 alive; 1 killed, waiting to be collected; 2 collected, destroyed after the current system loop.
    int8_t mKillState = 0;

private:
    friend class AreaChanges;
    // kWatchArmed and kWatchedEver.
    uint8_t mWatchFlags = 0;
    static constexpr uint8_t kWatchArmed = 1;
    static constexpr uint8_t kWatchedEver = 2;
    // The low bits of the sequence number of the log's last entry naming this entity, written by the log.
    uint16_t mAreaLast = 0;
    // Per side of the watch, in mWatch's order, the readers that bound it (AreaReaderBit): read by a move
    // out of the watch and by arming, in the line a move reads.
    uint8_t mWatchReaders[4] = {0, 0, 0, 0};
    // The armed box as x0, y0, -x1, -y1: the position is inside when each is below its coordinate (the
    // last two negated), one comparison of four lanes. Negating is exact, so the test is the plain one.
    float mWatch[4] = {0.0f, 0.0f, -0.0f, -0.0f};
    kuvo::math::CXForm<float> mTransform; // the position first

public:
    int32_t mId = 0;
    int32_t mTableIndex = -1;

    explicit Entity(int32_t id);
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    // Unlinks the entity from the id registry, its parent and its children (they become roots).
    ~Entity();

    // Appends the child once and makes this its parent. Refuses (and logs) a child that is this entity
    // or one of its ancestors, which would make a cycle; returns the child either way.
    Entity* AddChild(Entity* child);
    // Removes the child from the children (the last one takes its place) and clears its parent link.
    void RemoveChild(Entity* child);
    void RemoveFromParent();
    int32_t GetChildCount() const;
    // Marks this entity and all its descendants for destruction (kill state 1); the area readers are
    // told of each one newly killed.
    void Kill();
    bool IsKilled() const { return mKillState > 0; }

    // Tag tests against the "EntityTagManager"; an unknown name is false and is not added.
    bool HasTag(const std::string& tag) const;
    bool HasAnyTag(uint64_t mask) const { return (mTags & mask) != 0; }
    // The entity's tag names, comma-separated.
    std::string GetTagsString() const;

    // Every write of the transform goes through these, so that the area watch below sees each move.
    const kuvo::math::CXForm<float>& GetTransform() const { return mTransform; }
    const kuvo::math::CVector2<float>& GetPosition() const { return mTransform.position; }
    void SetPosition(const kuvo::math::CVector2<float>& position)
    {
        mTransform.position = position;
        if ((mWatchFlags & kWatchArmed) != 0) {
            const int inside = InsideSides(position);
            if (inside != kAllSides) {
                LeaveAreaWatch(inside);
            }
        }
    }
    void SetRotation(const kuvo::math::CMat22& rotation) { mTransform.rotation = rotation; }
    void SetRotationAngle(float angle) { mTransform.rotation.SetAngle(angle); }
    // A new scale moves the hit boxes' offsets: the area readers look again.
    void SetScale(const kuvo::math::CVector2<float>& scale);
    void SetScaleX(float x) { SetScale({x, mTransform.scale.y}); }
    void SetScaleY(float y) { SetScale({mTransform.scale.x, y}); }
    void SetTransform(const kuvo::math::CXForm<float>& transform);

    // [SECTION] The area watch (component_framework/area_changes.h)
    // The area reader's open box for the position, intersected with the boxes armed since the last move
    // out of them. Each side the reader bounds (one not left infinite) is marked with the reader: a move
    // out through a side is told to the readers that bound it. Inline: a reader arms every entity it
    // looks at again.
    void ArmAreaWatch(int32_t reader, float x0, float y0, float x1, float y1)
    {
        constexpr float kOpen = std::numeric_limits<float>::infinity();
        const uint8_t bit = AreaReaderBit(reader);
        const bool armed = (mWatchFlags & kWatchArmed) != 0;
        if (!armed) {
            for (uint8_t& readers : mWatchReaders) {
                readers = 0;
            }
        }
        mWatchReaders[0] |= x0 == -kOpen ? 0 : bit;
        mWatchReaders[1] |= y0 == -kOpen ? 0 : bit;
        mWatchReaders[2] |= x1 == kOpen ? 0 : bit;
        mWatchReaders[3] |= y1 == kOpen ? 0 : bit;
        float far_x = -x1;
        float far_y = -y1;
        if (armed) {
            x0 = x0 < mWatch[0] ? mWatch[0] : x0;
            y0 = y0 < mWatch[1] ? mWatch[1] : y0;
            far_x = far_x < mWatch[2] ? mWatch[2] : far_x;
            far_y = far_y < mWatch[3] ? mWatch[3] : far_y;
        }
        mWatch[0] = x0;
        mWatch[1] = y0;
        mWatch[2] = far_x;
        mWatch[3] = far_y;
        mWatchFlags = kWatchArmed | kWatchedEver;
    }
    // The reader's mark among an entity's and a log entry's readers: the first seven readers have a bit
    // each, the others share the last (each of them is told what any of them is told). A negative reader
    // number stands for every reader.
    static uint8_t AreaReaderBit(int32_t reader)
    {
        return reader < 0 ? uint8_t{0xFF} : reader < 7 ? static_cast<uint8_t>(1u << reader) : uint8_t{0x80};
    }
    // Something an area reader sees of the entity other than its position changed (a hit box): logged
    // for an entity that a reader ever armed.
    void NoteAreaChange();

    EntityTypeID mEntityTypeId = 0;
    bool mSerialize = true;
    std::string mName = "unknown";
    uint64_t mTags = 0;
    // Null until the first child is added.
    std::vector<Entity*>* mChildren = nullptr;
    Entity* mParent = nullptr;

private:
    // The sides of the watch the position lies inside of, a bit each in mWatch's order (all four: inside).
    // The watch read in one load: a loop of moves is bound by its loads, and every move of an armed
    // entity runs this.
    static constexpr int kAllSides = 0xF;
    int InsideSides(const kuvo::math::CVector2<float>& p) const
    {
#if defined(__SSE__)
        const __m128 watch = _mm_loadu_ps(mWatch);
        const __m128 at = _mm_xor_ps(_mm_setr_ps(p.x, p.y, p.x, p.y), _mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f));
        return _mm_movemask_ps(_mm_cmplt_ps(watch, at));
#else
        return (mWatch[0] < p.x ? 1 : 0) | (mWatch[1] < p.y ? 2 : 0) | (mWatch[2] < -p.x ? 4 : 0) |
               (mWatch[3] < -p.y ? 8 : 0);
#endif
    }
    // The readers that bound the sides left by are told.
    void LeaveAreaWatch(int inside);
};

// The first direct child whose name equals name; null for a null entity or no match.
Entity* FindChildEntityByName(const Entity* entity, const std::string& name);
// Calls function on entity, then on all its descendants, depth first, parent before children.
void ForEachEntityInHierarchy(Entity* entity, const std::function<void(Entity*)>& function);

} // namespace ZEF

// Process-wide map from entity id to entity, for code that keeps an entity across frames.
class EntityRegistry
{
public:
    static EntityRegistry& Get();
    // The id to store; 0 (nothing registered) for a null or killed entity.
    static uint32_t AddEntity(ZEF::Entity* entity);
    // The registered entity; null for 0, an unknown id or a killed entity.
    static ZEF::Entity* GetEntity(uint32_t id);
    static void RemoveEntity(uint32_t id);

private:
    std::map<uint32_t, ZEF::Entity*> mEntities;
};
