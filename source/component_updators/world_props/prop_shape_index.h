#pragma once
// PropShapeIndex: the boxes of one system's props (its triggers' or its plates' boxes), by the buffer slot
// of their component, kept in square buckets of the world from update to update, and the matches of one
// recording: which of a tag's entities meet which prop's box.
//
// A system records when its first prop searches in an update (and again after a change of the tag
// lists): it sets the box of every prop (a box that did not change costs a comparison), then the index
// looks again only at the tagged entities whose area may have changed since its last recording, as the
// area log tells (component_framework/area_changes.h): each entity it looks at is armed with the open box
// its position may move in without meeting another set of props (a point on a box's max edge may move
// off that box unlogged: it stays among the box's candidates), and is logged when it leaves it or when
// its scale or hit boxes change, or it is killed. A search then gives the entities whose box, as last looked
// at, meets the prop's box (edges count), in the order of the tag's list, each once; the caller tests each
// candidate's current state as a scan of the whole list would. An entity whose box is not finite or spans
// more cells than a search walks is a candidate of every search, and a prop's box that is not finite or
// that wide takes every entity that has a box. A prop whose box is not the one set at the recording (it
// moved since, or was added) tests the listed entities' current boxes one by one and finds what a scan
// finds. An entity that moves into a box after the recording is found from the next recording on. After
// a change of the props every entity is looked at again. Main thread only.

#include "component_framework/area_changes.h"
#include "component_framework/entity.h"
#include "component_updators/world_props/prop_match_list.h"
#include "utils/math/vector2.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ZEF {
class EntityManager;
} // namespace ZEF

class PropShapeIndex
{
public:
    struct Box
    {
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
    };
    enum class Extent {
        kPosition, // each entity is the point of its position
        kHitboxes, // each entity is the union of its enabled hit boxes; one without any is never found
    };

    PropShapeIndex();
    ~PropShapeIndex();
    PropShapeIndex(const PropShapeIndex&) = delete;
    PropShapeIndex& operator=(const PropShapeIndex&) = delete;

    // The box with the corners of min and max in either order.
    static Box Spanned(const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max)
    {
        return Box{std::min(min.x, max.x), std::min(min.y, max.y), std::max(min.x, max.x),
                   std::max(min.y, max.y)};
    }

    // The prop of the slot is searched with this box (from Spanned); unchanged bits cost nothing. The
    // shapes are set before a recording and left as they are until the next.
    void SetShape(int32_t slot, const Box& box)
    {
        if (HasShape(slot, box)) {
            return; // most props stay put: this runs for each of them at every recording
        }
        ChangeShape(slot, box);
    }
    // Whether the slot's box is set, to these bits.
    bool HasShape(int32_t slot, const Box& box) const
    {
        const std::size_t at = static_cast<std::size_t>(slot);
        return slot >= 0 && at < mSlots.size() && mSlots[at].where != Where::kNowhere &&
               SameBits(mSlots[at].shape, box);
    }
    // The slot holds no prop of this index (its slot is empty, or it is another tag's).
    void ClearShape(int32_t slot);
    // Slots from slot_count on hold no prop.
    void TrimShapes(int32_t slot_count);

    // Takes the entities of the list (the tag's list, copied) and matches those whose area may have
    // changed to the props' boxes.
    void Record(ZEF::EntityManager& manager, const std::vector<ZEF::Entity*>* list, Extent extent);
    // Appends the candidates of the prop of the slot searching with the box (from Spanned).
    void Find(int32_t slot, const Box& box, std::vector<ZEF::Entity*>& out) const;
    // The first of those candidates, in Find's order, that take accepts (it is shown each in turn until
    // one is taken); null when none is. Find fills scratch only when the prop's matches cannot be walked
    // as they are kept.
    template <typename Take>
    ZEF::Entity* FirstTaken(int32_t slot, const Box& box, std::vector<ZEF::Entity*>& scratch,
                            Take take) const;

    // What a prop's search found, kept for its next searches: the first of its candidates that passed a
    // test of place alone (being alive, not being the owner, and lying in the prop's box, as a point or
    // as a box), or null for none. While an entity stays in the box it was armed with, it stays inside
    // or outside every prop's box; a kill is logged; so the finding holds until the log names one of the
    // prop's entities, the list changes, or the prop searches with another box or for another owner. A
    // named point whose place against the prop changed has the finding found again at the recording
    // (Refound) rather than lapsed.
    // Kept gives it when it still holds, the log unchanged since the recording (a move in the middle of
    // an update is only read at the next recording); Keep keeps one found by the walk, under the same
    // conditions.
    // The owner's id is given with it (the caller has it at hand).
    bool Kept(int32_t slot, const Box& box, const ZEF::Entity* owner, int32_t owner_id,
              ZEF::Entity*& found) const
    {
        const std::size_t at = static_cast<std::size_t>(slot);
        if (!Settled() || !PlainMatches(slot, box)) {
            return false;
        }
        const KeptFinding& kept = mSlots[at].kept;
        if (kept.owner != owner || kept.owner_id != owner_id || kept.stamp < mResetStamp ||
            kept.stamp < mSlots[at].stamp) {
            return false;
        }
        found = kept.found;
        return true;
    }
    // Whether it kept the finding.
    bool Keep(int32_t slot, const Box& box, const ZEF::Entity* owner, int32_t owner_id, ZEF::Entity* found);
    // While this holds, a finding kept since the last recording that the recording did not lapse is
    // still what Kept gives for the same prop's search with the same box and owner.
    bool KeptHold() const { return Settled() && mEverywhere.empty(); }
    // The slots whose findings the last recording lapsed (a slot may come more than once), or whether it
    // lapsed every finding (or KeptHold did not hold after it).
    const std::vector<int32_t>& Lapsed() const { return mLapsed; }
    bool LapsedAll() const { return mLapsedAll; }
    // The slots whose findings the last recording found again in place, without lapsing them, when a
    // point's place against the prop changed (a slot may come more than once, and may lapse after): Kept
    // gives what a search would find now.
    const std::vector<int32_t>& Refound() const { return mRefound; }
    // Under the conditions Kept asks for, with entities that are points: the first of the prop's
    // candidates, in Find's order, that was alive and inside the box (min edges in, max edges out) when
    // last looked at, is not the owner, and that accept takes; refused tells whether accept refused any.
    // Settled, each of them is still where the box test gives the same answer, and as alive. False, with
    // nothing found, when the conditions do not hold.
    template <typename Accept>
    bool FirstSettled(int32_t slot, const Box& box, const ZEF::Entity* owner, Accept accept, bool& refused,
                      ZEF::Entity*& found) const;

private:
    enum class Where : uint8_t { kNowhere, kEverywhere, kInCells };
    struct Cells
    {
        int32_t c0 = 0;
        int32_t r0 = 0;
        int32_t c1 = 0;
        int32_t r1 = 0;
    };
    struct Entry
    {
        Box box;
        int32_t slot = 0;
    };

    // Bit for bit: a box of NaN is the same box on the next update.
    // Edge by edge: a box just made is stored in halves, and one wide read of it would wait for both.
    static bool SameBits(const Box& a, const Box& b)
    {
        const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
        return bits(a.x0) == bits(b.x0) && bits(a.y0) == bits(b.y0) && bits(a.x1) == bits(b.x1) &&
               bits(a.y1) == bits(b.y1);
    }
    void ChangeShape(int32_t slot, const Box& box);
    bool Settled() const { return mLog->Added() == mLogAtRecording; }
    // The kept findings of the slots the entity meets, or met when last looked at, lapse.
    void Unkeep(std::span<const int32_t> slots);
    // Of the slots it met and meets, only those where a point's place (alive, and inside the box with its
    // max edges out) changed between its two looks, unless the slot's finding can be found again in place.
    void UnkeepMoved(std::span<const int32_t> met, std::span<const int32_t> meets, int32_t entity,
                     const Box& was, bool was_alive, const Box& now, bool now_alive);
    // The kept finding of the slot after the point of the listed entity came in (or went out of) the
    // prop's place, every other entity's place as kept: whether it still holds, found again; changed
    // tells whether another entity, or none, is found now.
    bool Refind(std::size_t slot, int32_t entity, bool came_in, bool& changed);
    static Where CellsOf(const Box& box, Cells& cells);
    // The kept matches of the prop of the slot when it searches with the box set at the recording and
    // no entity is a candidate of every search: then they are its candidates (each once); else null.
    const PropMatchList* PlainMatches(int32_t slot, const Box& box) const
    {
        return mEverywhere.empty() && Held(slot, box) ? &mSlotMatches[static_cast<std::size_t>(slot)]
                                                      : nullptr;
    }
    bool Held(int32_t slot, const Box& box) const
    {
        const std::size_t at = static_cast<std::size_t>(slot);
        return slot >= 0 && at < mSlotMatches.size() && at < mSlots.size() &&
               mSlots[at].where == Where::kInCells && SameBits(mSlots[at].shape, box);
    }
    uint32_t Bucket(int32_t column, int32_t row) const;
    void LayGrid(std::size_t entries);
    // Lays the buckets out again from the props' boxes, after any of them changed.
    void Build();

    // [SECTION] Looking at one entity
    Box CurrentBox(const ZEF::Entity* entity) const;
    // The slots whose boxes the recorded box meets (a slot may come more than once), or whether it is a
    // candidate of every search.
    bool Matches(const Box& box, std::vector<int32_t>& slots) const;
    struct Heading
    {
        int32_t x = 0;
        int32_t y = 0;
    };
    static Heading HeadingOf(const Box& watch, const kuvo::math::CVector2<float>& p);
    // The open box the position may move in while the entity meets the same props, reaching further the
    // way it heads; held takes the props Matches would give when walked comes back set (the same walk of
    // the point's bucket).
    Box PointWatch(const kuvo::math::CVector2<float>& p, const Heading& heading, std::vector<int32_t>* held,
                   bool& walked) const;
    // The same for a box; held and walked as for a point, over the cells of the box.
    Box BoxWatch(const kuvo::math::CVector2<float>& p, const Box& box, std::vector<int32_t>* held,
                 bool& walked) const;
    void WalkCell(int32_t first, int32_t end, std::vector<int32_t>* held,
                  const kuvo::math::CVector2<float>& p, const Heading& heading, Box& open) const;
    struct Ahead;
    void KeepAheadInRow(const Ahead& ahead, const kuvo::math::CVector2<float>& p, const Heading& heading,
                        Box& open) const;
    static void KeepApart(Box& open, const kuvo::math::CVector2<float>& p, const Box& box,
                          const Heading& heading);
    // Reads the entity's box now, arms its watch, and keeps both; with slots, also gives what Matches
    // gives for the box read.
    bool LookAt(std::size_t entity, std::vector<int32_t>* slots);
    // What an entity met when last looked at: up to kMetSlots slots kept (a count above: more, found
    // again from its box), and whether it is a candidate of every search. Three fit its record's line: a
    // hit box among plates side by side meets three of them often.
    static constexpr uint8_t kMetSlots = 3;
    struct Met
    {
        int32_t slots[kMetSlots] = {0, 0, 0};
        uint8_t count = 0;
        bool everywhere = false;
    };
    // Written in place: a record built aside and copied in is read back wide over its narrow stores, and
    // the read waits for them.
    static void SetMet(Met& met, bool everywhere, const std::vector<int32_t>& slots);
    static bool SameMet(const Met& met, bool everywhere, const std::vector<int32_t>& slots);
    void Rematch(std::size_t entity);
    int32_t IndexOf(const ZEF::Entity* entity) const;

    // [SECTION] Recording
    // The log's entries since the last recording: the listed entities named, by the kind that weighs
    // most; false when the log lost some of them.
    bool ReadChanges();
    // A named entity is mostly looked at again, and each look waits for lines no other look reads: the
    // catch-up asks for them a few looks ahead. First the records of the props it met and (a point's)
    // its cell's record on the grid, then, a look later, the runs of boxes that record points to.
    struct Listed;
    void PrefetchLook(const Listed& listed) const;
    void PrefetchWalk(const Listed& listed) const;
    const Ahead* AheadOf(const kuvo::math::CVector2<float>& p) const;
    bool SameEntities(const std::vector<ZEF::Entity*>* list) const;
    void Relist(const std::vector<ZEF::Entity*>* list, bool everything);
    void CatchUp();

    // [SECTION] The props, by slot
    struct KeptFinding
    {
        uint64_t stamp = 0; // mClock when kept
        const ZEF::Entity* owner = nullptr;
        int32_t owner_id = 0;
        int32_t found_at = -1; // the found entity's place in the list
        ZEF::Entity* found = nullptr;
    };
    // All that a look again and a search read of one prop, in one cache line: a point crossing a prop's
    // edge reads its box, its stamp and its kept finding together.
    struct alignas(64) Slot
    {
        Box shape;
        uint64_t stamp = 0; // its findings kept before this lapsed
        KeptFinding kept;
        Where where = Where::kNowhere;
    };
    static_assert(sizeof(Slot) == 64, "one cache line per prop");
    std::vector<Slot> mSlots;
    bool mChanged = false; // a box changed since the buckets were laid out
    Box mAllShapes;        // the union of the boxes in the buckets
    // Cells of the world hashed into a power-of-two count of buckets, each a run of props' boxes in one
    // array, laid out again only when a box changed: a lookup reads one start and a short run beside
    // it. A hash collision only adds boxes that the box test rejects.
    uint32_t mBucketMask = 0;
    // Or, while mGridWidth is not 0, a bucket per cell of a grid from this cell on, and one empty one.
    int32_t mGridColumn = 0;
    int32_t mGridRow = 0;
    uint32_t mGridWidth = 0;
    uint32_t mGridHeight = 0;
    std::vector<int32_t> mStarts; // per bucket and one more: its run of mEntries
    std::vector<Entry> mEntries;
    // On the grid, the props' boxes that meet each row, by the cell they begin in the way a point heads:
    // rightward, by the cell of their min x edge, the cells left to right and each cell's boxes by that
    // edge; leftward, by the cell of their max x edge, the cells right to left and each cell's boxes by
    // that edge, descending. A walk ahead in a row reads one run, each box once, nearest first, and stops
    // at the first box past the watch.
    std::vector<Box> mBeginRight;
    std::vector<Box> mBeginLeft;
    // Per grid cell: its own run of mEntries (its bucket's), and the stretches of the runs that begin in
    // the cells a watch reaches ahead of it in its row, each way, read together: a point's watch reads one
    // record of its cell.
    struct alignas(32) Ahead
    {
        int32_t start = 0;
        int32_t end = 0;
        int32_t right = 0;
        int32_t right_end = 0;
        int32_t left = 0;
        int32_t left_end = 0;
    };
    std::vector<Ahead> mAhead;
    // Lays out the runs from the buckets.
    void LayRows();
    void AppendBoxesBeginningIn(std::size_t bucket, int32_t column, bool rightward,
                                std::vector<Box>& run) const;

    // [SECTION] The entities, by their place in the list
    Extent mExtent = Extent::kPosition;
    bool mRecorded = false;
    uint64_t mVersion = 0;           // the manager's tag-list version when recorded
    const void* mHitboxes = nullptr; // the manager's hit-box buffer when recorded
    int32_t mReader = -1;            // the area log's reader
    // All that reading the log, looking again and searching need of one listed entity, in one cache line:
    // each entry the log names and each candidate a search tests is one line.
    struct alignas(64) Listed
    {
        ZEF::Entity* entity = nullptr; // the tag's list when recorded
        int32_t id = 0;                // a new entity in a reused record is another
        uint8_t dirty = 0;             // 0, or 1 + the log's kind, while reading the log
        uint8_t alive = 0;             // whether it was alive when last looked at
        Box watch;                     // the open box it was armed with
        Box box;                       // as last looked at; x1 < x0 when it has none
        Met met;
    };
    static_assert(sizeof(Listed) == 64, "one cache line per listed entity");
    std::vector<Listed> mEntities;
    std::vector<int32_t> mNamed;             // the entities the log named, in its order
    std::vector<int32_t> mTables;            // their table slots
    std::vector<int32_t> mIndexOfTable;      // by entity table slot: the place in the list, or -1
    std::vector<PropMatchList> mSlotMatches; // per slot: its entities
    std::vector<int32_t> mEverywhere;        // entities that are candidates of every search, ascending
    std::vector<int32_t> mScratch;
    std::vector<int32_t> mOldSlots;
    std::vector<ZEF::AreaChanges::Entry> mRead;

    // [SECTION] Kept findings
    ZEF::AreaChanges* mLog = nullptr;
    uint64_t mLogAtRecording = 0;  // the log's count of entries at the end of the last recording
    uint64_t mClock = 1;           // counts the lapses
    uint64_t mResetStamp = 1;      // every finding kept before this lapsed
    std::vector<int32_t> mLapsed;  // in the last recording
    std::vector<int32_t> mRefound; // in the last recording
    bool mLapsedAll = false;
};

template <typename Accept>
[[gnu::always_inline]] inline bool PropShapeIndex::FirstSettled(int32_t slot, const Box& box,
                                                                const ZEF::Entity* owner, Accept accept,
                                                                bool& refused, ZEF::Entity*& found) const
{
    refused = false;
    found = nullptr;
    if (mExtent != Extent::kPosition || !Settled()) {
        return false;
    }
    const PropMatchList* matches = PlainMatches(slot, box);
    if (!matches) {
        return false;
    }
    int32_t last = -1;
    for (int32_t entity : *matches) {
        if (entity == last) {
            continue;
        }
        last = entity;
        const std::size_t at = static_cast<std::size_t>(entity);
        const Listed& listed = mEntities[at];
        const Box& p = listed.box;
        if (listed.alive == 0 || !(box.x0 <= p.x0 && p.x0 < box.x1 && box.y0 <= p.y0 && p.y0 < box.y1)) {
            continue;
        }
        ZEF::Entity* candidate = listed.entity;
        if (candidate == owner) {
            continue;
        }
        if (accept(candidate)) {
            found = candidate;
            return true;
        }
        refused = true;
    }
    return true;
}

template <typename Take>
[[gnu::always_inline]] inline ZEF::Entity*
PropShapeIndex::FirstTaken(int32_t slot, const Box& box, std::vector<ZEF::Entity*>& scratch, Take take) const
{
    if (const PropMatchList* matches = PlainMatches(slot, box)) {
        int32_t last = -1;
        for (int32_t entity : *matches) {
            if (entity == last) {
                continue;
            }
            last = entity;
            ZEF::Entity* candidate = mEntities[static_cast<std::size_t>(entity)].entity;
            if (take(candidate)) {
                return candidate;
            }
        }
        return nullptr;
    }
    scratch.clear();
    Find(slot, box, scratch);
    for (ZEF::Entity* candidate : scratch) {
        if (take(candidate)) {
            return candidate;
        }
    }
    return nullptr;
}
