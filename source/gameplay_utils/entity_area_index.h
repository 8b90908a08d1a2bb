#pragma once
// EntityAreaIndex: where the entities of one tag stood when a system's update began, kept in square
// buckets of the world, so that the many box searches of one update (every armed trigger, every plate
// due for a check) each look at the entities near their box instead of at all of them.
//
// A search gives the candidates whose recorded box meets the searched box (edges count), in the order of
// the tag's list, each once; the caller tests each candidate's current state as a scan of the whole list
// would, so a search finds no entity the scan would not. The first search after Invalidate (a system calls
// it as its update begins) and the first after a change of the tag lists (a tag added or removed, an
// entity destroyed) record every box again; an entity that moves into a box (or whose hit boxes change)
// during the same update, after that search, is found from the next update on. Recording again only
// re-reads the boxes and moves the entries of the entities whose box changed, as long as the tag's list
// is the recorded one, or the recorded one with entities appended; any other change of the list records
// it from scratch. Main thread only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEF {
class Entity;
class EntityManager;
template <typename C> class ComponentBuffer;
} // namespace ZEF

class HitboxComponent;

class EntityAreaIndex
{
public:
    enum class Extent {
        kPosition, // each entity is the point of its position
        kHitboxes, // each entity is the union of its enabled hit boxes; one without any is never found
    };

    EntityAreaIndex(std::string tag, Extent extent);

    // The next search records the tag's entities again.
    void Invalidate() { mStale = true; }
    // Appends the candidates for the box [min, max] (edges count: the callers' own tests decide).
    void Find(ZEF::EntityManager& manager, const kuvo::math::CVector2<float>& min,
              const kuvo::math::CVector2<float>& max, std::vector<ZEF::Entity*>& out);

private:
    using Hitboxes = ZEF::ComponentBuffer<HitboxComponent>;
    struct Box
    {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
    };
    // The buckets an entry lies in: none (no box), every search's, or the cells [c0, c1] x [r0, r1].
    struct Cells
    {
        enum Where : int32_t { kNowhere, kEverywhere, kInCells };
        Where where = kNowhere;
        int32_t c0 = 0;
        int32_t r0 = 0;
        int32_t c1 = 0;
        int32_t r1 = 0;
    };

    // Brings the entries up to the tag's list and its entities' boxes, when stale or the lists changed.
    void Record(ZEF::EntityManager& manager);
    // Empties the index, sized for count entities.
    void Build(std::size_t count);
    // Re-read every entry's box and move the entries whose box changed.
    void RefreshPositions();
    void RefreshHitboxes(const Hitboxes* hitboxes);
    void Update(std::size_t item, const Box& box, const Cells& cells);
    bool BoxOf(const Hitboxes* hitboxes, ZEF::Entity* entity, Box& out) const;
    static Cells CellsOf(const Box& box, bool any);
    // The cell span [c0, c1] x [r0, r1] of a finite box; false when it spans more than a search walks.
    static bool Span(const Box& box, int32_t& c0, int32_t& r0, int32_t& c1, int32_t& r1);
    uint32_t Bucket(int32_t column, int32_t row) const;
    void Place(int32_t item);
    void Unplace(int32_t item);
    void TakeBucket(uint32_t bucket, const Box& query);

    std::string mTag;
    Extent mExtent;
    bool mStale = true;
    bool mBuilt = false;
    uint64_t mVersion = 0;               // the manager's tag-list version when recorded
    std::vector<ZEF::Entity*> mEntities; // the tag's list when recorded
    std::vector<Box> mBoxes;             // per entity; x1 < x0 when it has none
    std::vector<Cells> mCells;           // per entity
    // Cells of the world hashed into a power-of-two count of buckets, each a list of nodes in one array
    // (one node per entity and cell), holding indices into mEntities in any order (a search sorts what
    // it takes). A hash collision only adds candidates.
    struct Node
    {
        int32_t item = 0;
        int32_t next = -1;
        int32_t prev = -1;    // -2 - bucket at the head of its bucket
        int32_t sibling = -1; // the entity's node of its next cell
    };
    int32_t NewNode();
    uint32_t mBucketMask = 0;
    std::vector<int32_t> mHeads; // per bucket; -1 empty
    std::vector<Node> mNodes;
    std::vector<int32_t> mFreeNodes;
    std::vector<int32_t> mFirstNodes; // per entity; -1 in no bucket
    std::vector<int32_t> mEverywhere; // candidates of every search: boxes of NaN or spanning many cells
    std::vector<int32_t> mFound;
    std::vector<uint32_t> mSeen; // per entity: the search that last took it
    uint32_t mSearch = 0;
};
