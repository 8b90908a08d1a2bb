#pragma once
// CollisionTriggerSystem: every frame a trigger looks for an entity carrying its required tag inside its
// box (centred on the entity, min edge included, max edge excluded) and within its radius, that is not
// its own entity and not of its own herd (an animal's trigger answers only to its current prey). On the
// first one it sends Message_CollisionTriggerHit to its own entity; then it finishes at once or, with a
// timer, counts down without searching and sends Message_CollisionTriggerTimerFinished before it
// finishes. Finishing kills the entity, or removes the component, or leaves the trigger armed. At most
// one hit per trigger and frame. The tagged entities are recorded once an update, when the first trigger
// of their tag searches: only those the area log names (moved out of their watched box) are looked up
// again among the triggers' boxes, which stay in buckets of the world from update to update; a trigger
// whose radius holds its box keeps what it found until the log names one of the entities its box may
// meet. Update order 100; main thread only (the candidate list is shared).
//
// The walk reads a copy of what each trigger's search needs (its box, radius, tag, state and finish),
// kept side by side by slot, not the components and their entities: each trigger's entity is armed with
// a watch of its exact position, so the area log names it when it moves, is killed, has a component
// added or removed, or a member of its trigger is written from outside the code; the component events
// and a changed slot name the rest. A named trigger is read again before it is walked or recorded. A
// trigger counting down, waiting out its self frames, killed, or whose entity has a herd, a prey or a
// projectile is walked from its component as before.
//
// A copy whose finding the index keeps stands on it until a recording lapses it or the copy is named:
// its search is the finding, without asking the index (a finding the recording found again in place
// stands anew). A standing copy that found nothing is quiet, and so is one that stays armed after a hit
// that no handler hears for its entity (the hit message's handlers asked when the copy is read, again
// when the hearing epoch moves): its hit does nothing, the same on every frame. Once every area with quiet
// copies is recorded in the update, the walk goes from one copy that is not quiet to the next while nothing
// is logged and no tag list changes, so such a trigger costs nothing.

#include "component_framework/area_changes.h"
#include "component_framework/component_updator.h"
#include "component_updators/world_props/prop_shape_index.h"
#include "components/world_props/collision_trigger_component.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CollisionTriggerSystem
    : public ZEF::ComponentUpdator<CollisionTriggerComponent, CollisionTriggerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    ~CollisionTriggerSystem();
    void UpdateComponent(ZEF::Entity* entity, CollisionTriggerComponent* trigger);
    void FinishTrigger(ZEF::Entity* entity, CollisionTriggerComponent* trigger, ZEF::EntityManager& manager);
    // The serial walk over the copies (component_framework/component_updator.h calls it).
    void WalkBuffer(ZEF::ComponentBuffer<CollisionTriggerComponent>* buffer);

    void OnComponentAddedToEntity(ZEF::Entity* entity, CollisionTriggerComponent* trigger) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, CollisionTriggerComponent* trigger) override;
    void OnEnabledChanged(ZEF::Entity* entity, CollisionTriggerComponent* trigger) override;

protected:
    void PreLoop(ZEF::ComponentBuffer<CollisionTriggerComponent>* buffer) override;

private:
    // The triggers requiring one tag, and the tag's entities as recorded in this update.
    struct TagArea
    {
        PropShapeIndex index;
        const std::string* tag = nullptr; // its key in mAreas
        bool stale = true;
        uint64_t version = 0; // the manager's tag-list version when recorded
        // Slots whose box in this index may differ from their copy's (set again at the recording).
        std::vector<int32_t> reshaped;
        int32_t quiet = 0;         // its copies that are quiet
        bool quiet_stale = false;  // it has quiet copies and is not recorded in this update yet
        bool standing_any = false; // a copy of it may be standing
    };
    // What a search needs of one trigger: its centre and its box's corners as the test has them.
    struct Search
    {
        kuvo::math::CVector2<float> at;
        kuvo::math::CVector2<float> min;
        kuvo::math::CVector2<float> max;
        float radius_squared = 0.0f;
        int32_t entity_id = 0;
        ZEF::Entity* entity = nullptr;
        PropShapeIndex::Box Box() const { return PropShapeIndex::Spanned(min, max); }
    };
    // A trigger's copy for the walk, by slot.
    enum class Walk : uint8_t {
        kRead,     // to be read again from its component before it is walked
        kEmpty,    // no component in the slot
        kDisabled, // nothing to do until it is named
        kSearch,   // searches from the copy every frame
        kVisit,    // walked from the component as before, then read again
    };
    enum class Finish : uint8_t { kNone, kTimer, kKill, kRemove };
    struct alignas(64) Copy
    {
        Search search;
        TagArea* area = nullptr; // the area of its tag; null while it has no component or is disabled
        const CollisionTriggerComponent* component = nullptr;
        Walk walk = Walk::kRead;
        Finish finish = Finish::kNone;
        bool by_box = false; // its radius holds its box
        // Its finding, in mStandingHits, is the one its area's index keeps for it, and holds while the
        // index's kept findings do and no recording lapsed it.
        bool standing = false;
        bool quiet = false; // standing, and its hit does nothing: a walk that nothing disturbed passes it by
        bool unheard = false; // no handler hears its entity's hit message

        // A hit nobody hears that leaves the trigger armed does nothing.
        bool HitActs() const { return !(unheard && finish == Finish::kNone); }
    };

    // kept tells whether the hit, or none, is the finding the index keeps for the slot.
    template <typename Answers>
    ZEF::Entity* FindHit(int32_t slot, const Search& search, TagArea& area, bool by_box, Answers answers,
                         bool& kept);
    ZEF::Entity* FindHit(ZEF::Entity* entity, CollisionTriggerComponent* trigger);
    // The tag's area, recorded when stale or when the tag lists changed since.
    TagArea& RecordedArea(const std::string& tag);
    TagArea& AreaOf(const std::string& tag);
    void RecordIfStale(TagArea& area);
    void Record(TagArea& area);

    // [SECTION] The copies
    void ReadHearing();
    void Name(int32_t slot);
    void NameEntity(const ZEF::Entity* entity);
    // The entity's table slot may hold a read copy's entity from now on: the log's entries naming it are
    // looked up among the copies.
    void MarkTriggerTable(const ZEF::Entity& entity);
    // Reads the log's entries since the last read and names the triggers of their entities.
    void ReadLog();
    // Every named trigger read again (before a recording).
    void ReadNamed(ZEF::ComponentBuffer<CollisionTriggerComponent>* buffer);
    void ReadCopy(ZEF::ComponentBuffer<CollisionTriggerComponent>* buffer, int32_t slot);
    // A hit, or none, of a trigger searching from its copy.
    ZEF::Entity* SearchFromCopy(int32_t slot, const Copy& copy);
    void Hit(int32_t slot, Copy& copy, ZEF::Entity* hit);
    void Reshape(TagArea* area, int32_t slot);

    // [SECTION] Standing findings
    void Stand(int32_t slot, TagArea& area, ZEF::Entity* hit);
    void Unstand(std::size_t slot);
    // After a recording of the area: the copies whose findings it lapsed stand no more.
    void Recorded(TagArea& area);
    // Whether the walk may pass the quiet copies by: every area with quiet copies is recorded in this
    // update, and nothing was logged nor any tag list changed since the first recording.
    bool MayPassQuiet() const;
    // The first slot from at on whose copy is not quiet.
    std::size_t NextNotQuiet(std::size_t at) const;

    std::vector<ZEF::Entity*> mCandidates;
    std::map<std::string, TagArea, std::less<>> mAreas; // nodes stay put: the copies point into it
    const std::string* mLastTag = nullptr;
    TagArea* mLastArea = nullptr;

    std::vector<Copy> mCopies;
    std::vector<int32_t> mNamed; // slots whose copy is kRead, maybe more than once
    std::vector<uint64_t> mTriggerTables; // a bit per entity table slot whose entity a copy was read of
    ZEF::AreaChanges* mLog = nullptr;
    int32_t mReader = -1;  // the log's reader while any trigger is kept
    uint64_t mLogRead = 0; // the log's count of entries at the last read
    std::vector<ZEF::AreaChanges::Entry> mRead;

    std::vector<ZEF::Entity*> mStandingHits; // by slot
    std::vector<uint64_t> mQuietBits;        // a bit per slot
    int32_t mQuietStale = 0;                 // areas whose quiet_stale is set
    const void* mQuietBuffer = nullptr;      // the buffer the copies were made from
    uint64_t mHearingEpoch = 0;              // when the copies' unheard flags were read
    // The log's count and the tag-list version at the end of the update's first recording, if any.
    bool mRecordedInUpdate = false;
    uint64_t mFirstRecordLog = 0;
    uint64_t mFirstRecordVersion = 0;
};
