#pragma once
// PropShapeIndex: the boxes of one system's props (its triggers' or its plates' boxes), by the buffer slot
// of their component, kept in square buckets of the world from update to update, and the matches of one
// recording: which of a tag's entities meet which prop's box.
//
// A system records when its first prop searches in an update (and again after a change of the tag
// lists): it sets the box of every prop (a box that did not change costs a comparison), then the index
// reads every tagged entity once and looks its box up among the props' buckets. A search then gives the
// recorded entities whose recorded box meets the prop's box (edges count), in the order of the tag's
// list, each once; the caller tests each candidate's current state as a scan of the whole list would.
// An entity whose box is not finite or spans more cells than a search walks is a candidate of every
// search, and a prop's box that is not finite or that wide takes every entity that has a box. A prop whose
// box is not the one set at the recording (it moved since, or was added) tests the recorded entities one
// by one and finds the same. An entity that moves into a box after the recording is found from the next
// recording on. Main thread only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <vector>

namespace ZEF {
class Entity;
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

    // The box with the corners of min and max in either order.
    static Box Spanned(const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max);

    // The prop of the slot is searched with this box (from Spanned); unchanged bits cost nothing. The
    // shapes are set before a recording and left as they are until the next.
    void SetShape(int32_t slot, const Box& box);
    // The slot holds no prop of this index (its slot is empty, or it is another tag's).
    void ClearShape(int32_t slot);
    // Slots from slot_count on hold no prop.
    void TrimShapes(int32_t slot_count);

    // Reads the entities of the list (the tag's list, copied) and matches them to the props' boxes.
    void Record(ZEF::EntityManager& manager, const std::vector<ZEF::Entity*>* list, Extent extent);
    // Appends the candidates of the prop of the slot searching with the box (from Spanned).
    void Find(int32_t slot, const Box& box, std::vector<ZEF::Entity*>& out) const;

private:
    enum class Where : uint8_t { kNowhere, kEverywhere, kInCells };
    struct Cells
    {
        int32_t c0 = 0;
        int32_t r0 = 0;
        int32_t c1 = 0;
        int32_t r1 = 0;
    };
    struct Match
    {
        int32_t slot;
        int32_t entity;
    };

    static Where CellsOf(const Box& box, Cells& cells);
    uint32_t Bucket(int32_t column, int32_t row) const;
    // Lays the buckets out again from the props' boxes, after any of them changed.
    void Build();
    // What a point entity met when it was last looked up: while it stays strictly inside the box, it meets
    // the same props (the props are unchanged, or it would have been cleared).
    struct Still
    {
        Box box{1.0f, 1.0f, 0.0f, 0.0f}; // empty: look it up
        int32_t slots[2] = {0, 0};
        int32_t count = 0; // of props met; above 2, the entity is looked up every time
    };

    void RecordPositions();
    void RecordHitboxes(ZEF::EntityManager& manager);
    void Look(const kuvo::math::CVector2<float>& p, Still& still) const;
    static void Narrow(float& low, float& high, float v, float edge);
    static void KeepApart(Box& open, const kuvo::math::CVector2<float>& p, const Box& box);
    void AddMatch(int32_t slot, int32_t entity);
    void MatchBox(int32_t entity, const Box& box);
    void MatchPoint(int32_t entity, const kuvo::math::CVector2<float>& p);
    void GroupMatches();
    bool Meets(std::size_t entity, const Box& query, bool wide) const;

    // [SECTION] The props, by slot
    std::vector<Box> mShapes;
    std::vector<Where> mShapeWhere;
    bool mChanged = false; // a box changed since the buckets were laid out
    Box mAllShapes;        // the union of the boxes in the buckets
    // Cells of the world hashed into a power-of-two count of buckets, each a run of props' boxes in one
    // array, laid out again only when a box changed: a lookup reads one start and a short run beside
    // it. A hash collision only adds boxes that the box test rejects.
    struct Entry
    {
        Box box;
        int32_t slot = 0;
    };
    uint32_t mBucketMask = 0;
    std::vector<int32_t> mStarts; // per bucket and one more: its run of mEntries
    std::vector<Entry> mEntries;

    // [SECTION] The recording
    std::vector<ZEF::Entity*> mEntities; // the tag's list when recorded
    std::vector<Box> mBoxes;             // per entity; x1 < x0 when it has none
    std::vector<Still> mStill;           // per point entity, kept while the list and the props are
    std::vector<int32_t> mEverywhere;    // entities that are candidates of every search
    std::vector<Match> mMatches;         // the first mMatchCount, in the entities' order as found
    std::size_t mMatchCount = 0;
    std::vector<int32_t> mMatchStart;    // per slot and one more: its range of mMatchEntities
    std::vector<int32_t> mMatchEntities; // grouped by slot, in the entities' order
    std::vector<int32_t> mFill;          // per slot: where its next match goes while grouping
};
