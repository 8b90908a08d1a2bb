#pragma once
// EntityAreaIndex: where the entities of one tag stood when a system's update began, kept in square
// buckets of the world, so that the many box searches of one update (every armed trigger, every plate
// due for a check) each look at the entities near their box instead of at all of them.
//
// A search gives the candidates whose recorded box meets the searched box (edges count), in the order of
// the tag's list, each once; the caller tests each candidate's current state as a scan of the whole list
// would, so a search finds no entity the scan would not. A change of the tag lists (a tag added or
// removed, an entity destroyed) records them again; an entity that moves into a box (or whose hit boxes
// change) during the same update, after the first search, is found from the next update on. Main thread
// only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class EntityAreaIndex
{
public:
    enum class Extent {
        kPosition, // each entity is the point of its position
        kHitboxes, // each entity is the union of its enabled hit boxes; one without any is never found
    };

    EntityAreaIndex(std::string tag, Extent extent);

    // Forgets the snapshot: the next search records the tag's entities again.
    void Invalidate() { mBuilt = false; }
    // Appends the candidates for the box [min, max] (edges count: the callers' own tests decide).
    void Find(ZEF::EntityManager& manager, const kuvo::math::CVector2<float>& min,
              const kuvo::math::CVector2<float>& max, std::vector<ZEF::Entity*>& out);

private:
    struct Box
    {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
    };

    void Build(ZEF::EntityManager& manager);
    bool BoxOf(ZEF::EntityManager& manager, ZEF::Entity* entity, Box& out) const;
    // The cell span [c0, c1] x [r0, r1] of a finite box; false when it spans more than a search walks.
    static bool Span(const Box& box, int32_t& c0, int32_t& r0, int32_t& c1, int32_t& r1);
    uint32_t Bucket(int32_t column, int32_t row) const;
    void TakeBucket(uint32_t bucket, const Box& query);

    std::string mTag;
    Extent mExtent;
    bool mBuilt = false;
    uint64_t mVersion = 0;               // the manager's tag-list version when recorded
    std::vector<ZEF::Entity*> mEntities; // the tag's list when recorded
    std::vector<Box> mBoxes;             // per entity; x1 < x0 when it has none
    struct Cells
    {
        int32_t c0 = 0;
        int32_t r0 = 0;
        int32_t c1 = -1; // c1 < c0: in no bucket
        int32_t r1 = -1;
    };
    std::vector<Cells> mCells; // per entity
    // Cells of the world hashed into a power-of-two count of buckets; bucket b holds
    // mItems[mStarts[b] .. mStarts[b + 1]), indices into mEntities in ascending order. A hash collision
    // only adds candidates.
    uint32_t mBucketMask = 0;
    std::vector<int32_t> mStarts;
    std::vector<int32_t> mItems;
    std::vector<int32_t> mEverywhere; // candidates of every search: boxes of NaN or spanning many cells
    std::vector<int32_t> mFound;
    std::vector<uint32_t> mSeen; // per entity: the search that last took it
    uint32_t mSearch = 0;
};
