#include "component_updators/world_props/collision_trigger_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_world.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/genome_data_component.h"
#include "components/projectiles/projectile_component.h"
#include "gameplay_utils/contexts/physics_context.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// -1: the trigger belongs to no herd and answers to anyone. The frame is read only for a genome's herd.
int32_t OwnHerd(const ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    int32_t herd = -1;
    if (GenomeDataComponent* genome = manager.GetFirstComponent<GenomeDataComponent>(entity)) {
        herd = genome->herd_id.Get(GetPhysicsContext().GetGameFrame());
    }
    if (ProjectileComponent* projectile = manager.GetFirstComponent<ProjectileComponent>(entity)) {
        herd = projectile->mShooterHerdId;
    }
    return herd;
}

ZEF::Entity* Prey(const ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    AnimalAIComponent* ai = manager.GetFirstComponent<AnimalAIComponent>(entity);
    return ai ? EntityRegistry::GetEntity(ai->mGreatestPrey) : nullptr;
}

[[gnu::always_inline]] inline bool InsideBox(const kuvo::math::CVector2<float>& p,
                                             const kuvo::math::CVector2<float>& min,
                                             const kuvo::math::CVector2<float>& max)
{
    return min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y;
}

// Two words of the text, the first and the last, that overlap when it is shorter than both.
template <typename Word> bool SameEnds(const char* a, const char* b, std::size_t size)
{
    Word head_a;
    Word head_b;
    Word tail_a;
    Word tail_b;
    std::memcpy(&head_a, a, sizeof(Word));
    std::memcpy(&head_b, b, sizeof(Word));
    std::memcpy(&tail_a, a + size - sizeof(Word), sizeof(Word));
    std::memcpy(&tail_b, b + size - sizeof(Word), sizeof(Word));
    return head_a == head_b && tail_a == tail_b;
}

// Tags are short: compared in place, a word at a time, as a call to compare them costs more than the
// compare, and every trigger compares its tag twice an update.
[[gnu::always_inline]] inline bool SameTag(const std::string& a, const std::string& b)
{
    const std::size_t size = a.size();
    if (size != b.size()) {
        return false;
    }
    if (size >= sizeof(uint32_t) && size <= sizeof(uint64_t)) {
        return SameEnds<uint32_t>(a.data(), b.data(), size);
    }
    if (size > sizeof(uint64_t) && size <= 2 * sizeof(uint64_t)) {
        return SameEnds<uint64_t>(a.data(), b.data(), size);
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// Whether every point of the box, with its edges' rounding, lies within the radius of its centre: then a
// candidate's place is its box test alone.
[[gnu::always_inline]] inline bool RadiusHoldsBox(const kuvo::math::CVector2<float>& at,
                                                 const kuvo::math::CVector2<float>& half, float radius_squared)
{
    const float hx = std::fabs(half.x);
    const float hy = std::fabs(half.y);
    const float slack = (std::fabs(at.x) + std::fabs(at.y) + hx + hy) * 1.0e-6f + 1.0e-6f;
    const float reach = (hx + slack) * (hx + slack) + (hy + slack) * (hy + slack);
    return reach * 1.0001f < radius_squared;
}

bool SameBits(const PropShapeIndex::Box& a, const PropShapeIndex::Box& b)
{
    return std::memcmp(&a, &b, sizeof(PropShapeIndex::Box)) == 0;
}

// The float next to a finite v, up or down.
float Beside(float v, bool up)
{
    return std::nextafter(v, up ? std::numeric_limits<float>::infinity()
                                : -std::numeric_limits<float>::infinity());
}

// A watch the position leaves at any move: the open box round it that holds no other position.
void WatchExactly(int32_t reader, ZEF::Entity* entity)
{
    const kuvo::math::CVector2<float> p = entity->GetPosition();
    if (!(std::isfinite(p.x) && std::isfinite(p.y))) {
        entity->ArmAreaWatch(reader, 0.0f, 0.0f, 0.0f, 0.0f); // holds nothing: the next write is logged
        return;
    }
    entity->ArmAreaWatch(reader, Beside(p.x, false), Beside(p.y, false), Beside(p.x, true),
                         Beside(p.y, true));
}

// An entity whose trigger answers to anyone: no herd and no prey can come or go without a component
// added or removed, which the area log names.
bool AnswersAnyone(const ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    return !manager.GetFirstComponentIncludingDisabled<GenomeDataComponent>(entity) &&
           !manager.GetFirstComponentIncludingDisabled<ProjectileComponent>(entity) &&
           !manager.GetFirstComponentIncludingDisabled<AnimalAIComponent>(entity);
}

} // namespace

CollisionTriggerSystem::~CollisionTriggerSystem()
{
    if (mReader >= 0) {
        mLog->RemoveReader(mReader);
    }
}

void CollisionTriggerSystem::PreLoop(ZEF::ComponentBuffer<CollisionTriggerComponent>* buffer)
{
    if (buffer != mQuietBuffer) {
        mQuietBuffer = buffer;
        for (std::size_t slot = 0; slot < mCopies.size(); ++slot) {
            Unstand(slot);
        }
    }
    mQuietStale = 0;
    for (auto& [tag, area] : mAreas) {
        area.stale = true;
        area.quiet_stale = area.quiet > 0;
        mQuietStale += area.quiet_stale ? 1 : 0;
    }
    mRecordedInUpdate = false;
    ReadHearing();
    if (mReader < 0) {
        // From here on the log names the triggers; what happened before is read from every one.
        mLog = &ZEF::AreaChanges::Get();
        mReader = mLog->AddReader();
        mLogRead = mLog->Added();
        for (std::size_t slot = 0; slot < mCopies.size(); ++slot) {
            Name(static_cast<int32_t>(slot));
        }
    }
    if (buffer && mCopies.size() < buffer->mComponents.size()) {
        Name(static_cast<int32_t>(buffer->mComponents.size()) - 1);
    }
    ReadLog();
}

// [SECTION] The copies

// Who hears a hit may have changed for any trigger: every copy is read again, also in the middle of a
// walk (a handler that makes a handler hears the hits after it in the same update).
void CollisionTriggerSystem::ReadHearing()
{
    if (mHearingEpoch == ZEF::MessageHearingEpoch()) {
        return;
    }
    mHearingEpoch = ZEF::MessageHearingEpoch();
    for (std::size_t slot = 0; slot < mCopies.size(); ++slot) {
        Name(static_cast<int32_t>(slot));
    }
}

void CollisionTriggerSystem::Name(int32_t slot)
{
    if (slot < 0) {
        return;
    }
    const std::size_t at = static_cast<std::size_t>(slot);
    if (at >= mCopies.size()) {
        const std::size_t old = mCopies.size();
        mCopies.resize(at + 1);
        for (std::size_t added = old; added <= at; ++added) {
            mNamed.push_back(static_cast<int32_t>(added));
        }
        return;
    }
    if (mCopies[at].walk != Walk::kRead) {
        mCopies[at].walk = Walk::kRead;
        mNamed.push_back(slot);
    }
    Unstand(at);
}

void CollisionTriggerSystem::NameEntity(const ZEF::Entity* entity)
{
    const ZEF::ComponentBuffer<CollisionTriggerComponent>* buffer = this->mComponentBuffer;
    const std::size_t table = static_cast<std::size_t>(entity->mTableIndex);
    if (!buffer || entity->mTableIndex < 0 || table / 64 >= mTriggerTables.size() ||
        (mTriggerTables[table / 64] & (uint64_t{1} << (table % 64))) == 0) {
        return; // most entries name creatures: one bit tells, where the buffer's lookup is a load afar
    }
    for (int32_t slot = buffer->FirstSlot(entity); slot >= 0;
         slot = buffer->mNextSlot[static_cast<std::size_t>(slot)]) {
        Name(slot);
    }
}

void CollisionTriggerSystem::MarkTriggerTable(const ZEF::Entity& entity)
{
    const std::size_t table = static_cast<std::size_t>(std::max(entity.mTableIndex, 0));
    if (table / 64 >= mTriggerTables.size()) {
        mTriggerTables.resize(table / 64 + 1, 0);
    }
    mTriggerTables[table / 64] |= uint64_t{1} << (table % 64);
}

void CollisionTriggerSystem::ReadLog()
{
    if (mReader < 0) {
        return;
    }
    mLogRead = mLog->Added();
    mRead.clear();
    if (!mLog->Read(mReader, mRead)) {
        for (std::size_t slot = 0; slot < mCopies.size(); ++slot) {
            Name(static_cast<int32_t>(slot));
        }
        return;
    }
    for (const ZEF::AreaChanges::Entry& entry : mRead) {
        if (entry.entity) {
            NameEntity(entry.entity);
        }
    }
}

void CollisionTriggerSystem::ReadNamed(ZEF::ComponentBuffer<CollisionTriggerComponent>* buffer)
{
    for (std::size_t k = 0; k < mNamed.size(); ++k) {
        const int32_t slot = mNamed[k];
        if (mCopies[static_cast<std::size_t>(slot)].walk == Walk::kRead) {
            ReadCopy(buffer, slot);
        }
    }
    mNamed.clear();
}

void CollisionTriggerSystem::Reshape(TagArea* area, int32_t slot)
{
    if (area) {
        area->reshaped.push_back(slot);
    }
}

void CollisionTriggerSystem::ReadCopy(ZEF::ComponentBuffer<CollisionTriggerComponent>* buffer, int32_t slot)
{
    const std::size_t at = static_cast<std::size_t>(slot);
    Unstand(at);
    Copy& copy = mCopies[at];
    TagArea* const old_area = copy.area;
    const PropShapeIndex::Box old_box = copy.search.Box();
    CollisionTriggerComponent* trigger = at < buffer->mComponents.size() ? buffer->mComponents[at] : nullptr;
    copy.component = trigger;
    if (!trigger) {
        copy.walk = Walk::kEmpty;
        copy.area = nullptr;
        Reshape(old_area, slot);
        return;
    }
    ZEF::Entity* entity = buffer->mEntities[at];
    MarkTriggerTable(*entity);
    const kuvo::math::CVector2<float> p = entity->GetPosition();
    const kuvo::math::CVector2<float> half(trigger->width * 0.5f, trigger->height * 0.5f);
    copy.search = Search{p, p - half, p + half, trigger->radius * trigger->radius, entity->mId, entity};
    copy.by_box = RadiusHoldsBox(p, half, copy.search.radius_squared);
    const bool enabled = trigger->IsEnabled();
    copy.area = enabled ? &AreaOf(trigger->required_tag) : nullptr;
    if (copy.area != old_area || !SameBits(old_box, copy.search.Box())) {
        Reshape(old_area, slot);
        Reshape(copy.area, slot);
    }
    const bool alive = entity->mKillState == 0;
    const bool searching = trigger->mTimer < 1 && trigger->skip_self_frames <= 0 && alive &&
                           AnswersAnyone(*mEntityManager, entity);
    copy.walk = !enabled    ? (alive ? Walk::kDisabled : Walk::kVisit)
                : searching ? Walk::kSearch
                            : Walk::kVisit;
    copy.finish = trigger->timer_for_destruction >= 1           ? Finish::kTimer
                  : trigger->destroy_this_entity_when_triggered ? Finish::kKill
                  : trigger->remove_component_when_triggered    ? Finish::kRemove
                                                                : Finish::kNone;
    // A visit reads the component and the entity anyway; a disabled trigger waits for a change other
    // than a move.
    // Its entity's components changing names it again: the answer holds until then or the epoch moves.
    copy.unheard = copy.walk == Walk::kSearch && !MessageMayBeHeard<Message_CollisionTriggerHit>(entity);
    if (copy.walk == Walk::kSearch) {
        WatchExactly(mReader, entity);
    } else if (copy.walk == Walk::kDisabled) {
        constexpr float kFar = std::numeric_limits<float>::infinity();
        entity->ArmAreaWatch(mReader, -kFar, -kFar, kFar, kFar);
    }
}

void CollisionTriggerSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/,
                                                      CollisionTriggerComponent* trigger)
{
    Name(trigger->mSlotIndex);
}

void CollisionTriggerSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/,
                                                           CollisionTriggerComponent* trigger)
{
    Name(trigger->mSlotIndex);
}

void CollisionTriggerSystem::OnEnabledChanged(ZEF::Entity* /*entity*/, CollisionTriggerComponent* trigger)
{
    Name(trigger->mSlotIndex);
}

// [SECTION] The areas

CollisionTriggerSystem::TagArea& CollisionTriggerSystem::AreaOf(const std::string& tag)
{
    // Triggers mostly share one tag: the last one's area is tried before the map.
    if (!mLastArea || !SameTag(*mLastTag, tag)) {
        auto found = mAreas.find(tag);
        if (found == mAreas.end()) {
            found = mAreas.try_emplace(std::string(tag)).first;
            found->second.tag = &found->first;
        }
        mLastTag = &found->first;
        mLastArea = &found->second;
    }
    return *mLastArea;
}

// Every trigger asks for its tag's area: the last one's, already recorded, is given without a call.
[[gnu::always_inline]] inline CollisionTriggerSystem::TagArea&
CollisionTriggerSystem::RecordedArea(const std::string& tag)
{
    if (mLastArea && !mLastArea->stale && mLastArea->version == mEntityManager->GetTagListsVersion() &&
        SameTag(*mLastTag, tag)) {
        return *mLastArea;
    }
    TagArea& area = AreaOf(tag);
    RecordIfStale(area);
    return area;
}

[[gnu::always_inline]] inline void CollisionTriggerSystem::RecordIfStale(TagArea& area)
{
    const uint64_t version = mEntityManager->GetTagListsVersion();
    if (area.stale || area.version != version) {
        Record(area);
        area.stale = false;
        area.version = version;
    }
}

// The boxes as every trigger has them now: the copies named since are read first.
void CollisionTriggerSystem::Record(TagArea& area)
{
    ZEF::ComponentBuffer<CollisionTriggerComponent>* buffer = this->mComponentBuffer;
    const int32_t slots = buffer ? static_cast<int32_t>(buffer->mComponents.size()) : 0;
    if (buffer) {
        if (mLog && mLog->Added() != mLogRead) {
            ReadLog();
        }
        Name(slots - 1); // copies for every slot
        ReadNamed(buffer);
    }
    for (int32_t slot : area.reshaped) {
        if (slot >= slots) {
            continue;
        }
        const Copy& copy = mCopies[static_cast<std::size_t>(slot)];
        if (copy.area == &area) {
            area.index.SetShape(slot, copy.search.Box());
        } else {
            area.index.ClearShape(slot);
        }
    }
    area.reshaped.clear();
    area.index.TrimShapes(slots);
    area.index.Record(*mEntityManager, mEntityManager->GetEntitiesWithTag(*area.tag),
                      PropShapeIndex::Extent::kPosition);
    Recorded(area);
}

// [SECTION] Standing findings

void CollisionTriggerSystem::Stand(int32_t slot, TagArea& area, ZEF::Entity* hit)
{
    const std::size_t at = static_cast<std::size_t>(slot);
    Unstand(at);
    Copy& copy = mCopies[at];
    if (mStandingHits.size() <= at) {
        mStandingHits.resize(mCopies.size());
    }
    mStandingHits[at] = hit;
    copy.standing = true;
    area.standing_any = true;
    if (hit && copy.HitActs()) {
        return;
    }
    copy.quiet = true;
    ++area.quiet;
    if (mQuietBits.size() <= at / 64) {
        mQuietBits.resize(at / 64 + 1, 0);
    }
    mQuietBits[at / 64] |= uint64_t{1} << (at % 64);
}

void CollisionTriggerSystem::Unstand(std::size_t slot)
{
    Copy& copy = mCopies[slot];
    copy.standing = false;
    if (!copy.quiet) {
        return;
    }
    copy.quiet = false;
    mQuietBits[slot / 64] &= ~(uint64_t{1} << (slot % 64));
    TagArea& area = *copy.area; // a quiet copy keeps its area
    if (--area.quiet == 0 && area.quiet_stale) {
        area.quiet_stale = false;
        --mQuietStale;
    }
}

void CollisionTriggerSystem::Recorded(TagArea& area)
{
    if (area.quiet_stale) {
        area.quiet_stale = false;
        --mQuietStale;
    }
    if (!mRecordedInUpdate) {
        mRecordedInUpdate = true;
        mFirstRecordLog = mLog ? mLog->Added() : 0;
        mFirstRecordVersion = mEntityManager->GetTagListsVersion();
    }
    if (area.index.LapsedAll()) {
        if (area.standing_any) {
            area.standing_any = false;
            for (std::size_t slot = 0; slot < mCopies.size(); ++slot) {
                if (mCopies[slot].area == &area) {
                    Unstand(slot);
                }
            }
        }
        return;
    }
    for (int32_t slot : area.index.Lapsed()) {
        const std::size_t at = static_cast<std::size_t>(slot);
        if (at < mCopies.size() && mCopies[at].area == &area) {
            Unstand(at);
        }
    }
    // A finding found again stands on what the copy's search would be given now.
    for (int32_t slot : area.index.Refound()) {
        const std::size_t at = static_cast<std::size_t>(slot);
        if (at >= mCopies.size() || mCopies[at].area != &area || !mCopies[at].standing) {
            continue;
        }
        const Search& search = mCopies[at].search;
        ZEF::Entity* hit = nullptr;
        if (area.index.Kept(slot, search.Box(), search.entity, search.entity_id, hit)) {
            Stand(slot, area, hit);
        } else {
            Unstand(at);
        }
    }
}

inline bool CollisionTriggerSystem::MayPassQuiet() const
{
    return mQuietStale == 0 && mRecordedInUpdate && mLog->Added() == mFirstRecordLog &&
           mLog->Added() == mLogRead && mEntityManager->GetTagListsVersion() == mFirstRecordVersion;
}

inline std::size_t CollisionTriggerSystem::NextNotQuiet(std::size_t at) const
{
    std::size_t word = at / 64;
    if (word >= mQuietBits.size()) {
        return at;
    }
    uint64_t busy = ~mQuietBits[word] & (~uint64_t{0} << (at % 64));
    while (busy == 0) {
        if (++word == mQuietBits.size()) {
            return word * 64;
        }
        busy = ~mQuietBits[word];
    }
    return word * 64 + static_cast<std::size_t>(std::countr_zero(busy));
}

// [SECTION] Searching

// Inline in the walk: it runs for every trigger every frame. answers tells whether a candidate that
// passed the place test is one the trigger answers to.
template <typename Answers>
[[gnu::always_inline]] inline ZEF::Entity* CollisionTriggerSystem::FindHit(int32_t slot, const Search& search,
                                                                           TagArea& area, bool by_box,
                                                                           Answers answers, bool& kept_now)
{
    const kuvo::math::CVector2<float> at = search.at;
    const kuvo::math::CVector2<float> min = search.min;
    const kuvo::math::CVector2<float> max = search.max;
    const float radius_squared = search.radius_squared;
    bool refused = false;
    const auto hits = [&](ZEF::Entity* candidate) {
        if (candidate->mKillState != 0 || !InsideBox(candidate->GetPosition(), min, max)) {
            return false;
        }
        const kuvo::math::CVector2<float> d = candidate->GetPosition() - at;
        if (candidate == search.entity || d.x * d.x + d.y * d.y > radius_squared) {
            return false;
        }
        if (!answers(candidate)) {
            refused = true;
            return false;
        }
        return true;
    };
    const PropShapeIndex::Box box = search.Box();
    // A trigger whose box the radius holds finds what it found before until one of its entities
    // changes: every candidate before that one still fails its place, and that one still passes it.
    ZEF::Entity* kept = nullptr;
    kept_now = false;
    if (by_box && area.index.Kept(slot, box, search.entity, search.entity_id, kept) &&
        (!kept || answers(kept))) {
        kept_now = true;
        return kept;
    }
    ZEF::Entity* hit = nullptr;
    // Settled, the candidates' places are what the recording saw; an upright box is the one it holds.
    const bool upright = min.x <= max.x && min.y <= max.y;
    if (!(by_box && upright && area.index.FirstSettled(slot, box, search.entity, answers, refused, hit))) {
        hit = area.index.FirstTaken(slot, box, mCandidates, hits);
    }
    if (by_box && !refused) {
        // None refused: the hit is the first in its place.
        kept_now = area.index.Keep(slot, box, search.entity, search.entity_id, hit);
    }
    return hit;
}

ZEF::Entity* CollisionTriggerSystem::FindHit(ZEF::Entity* entity, CollisionTriggerComponent* trigger)
{
    const kuvo::math::CVector2<float> at = entity->GetPosition();
    const kuvo::math::CVector2<float> half(trigger->width * 0.5f, trigger->height * 0.5f);
    const Search search{at, at - half, at + half, trigger->radius * trigger->radius, entity->mId, entity};
    // The other components are read only for a candidate that passes the place test, and the prey and
    // the herd once per search: most searches find none.
    bool known = false;
    ZEF::Entity* prey = nullptr;
    int32_t herd = -1;
    const auto answers = [&](ZEF::Entity* candidate) {
        if (!known) {
            known = true;
            prey = Prey(*mEntityManager, entity);
            herd = OwnHerd(*mEntityManager, entity);
        }
        if (prey && candidate != prey) {
            return false;
        }
        if (herd < 0 || (trigger->skip_self_frames <= 0 && trigger->self_trigger)) {
            return true;
        }
        GenomeDataComponent* genome = mEntityManager->GetFirstComponent<GenomeDataComponent>(candidate);
        return !genome || genome->herd_id.Get(GetPhysicsContext().GetGameFrame()) != herd;
    };
    TagArea& area = RecordedArea(trigger->required_tag);
    bool kept = false;
    return FindHit(trigger->mSlotIndex, search, area, RadiusHoldsBox(at, half, search.radius_squared),
                   answers, kept);
}

inline ZEF::Entity* CollisionTriggerSystem::SearchFromCopy(int32_t slot, const Copy& copy)
{
    TagArea& area = *copy.area;
    RecordIfStale(area);
    // Read again: the recording reads the named copies.
    const Copy& now = mCopies[static_cast<std::size_t>(slot)];
    if (now.standing && area.index.KeptHold()) {
        return mStandingHits[static_cast<std::size_t>(slot)];
    }
    bool kept = false;
    ZEF::Entity* hit = FindHit(
        slot, now.search, area, now.by_box, [](ZEF::Entity*) { return true; }, kept);
    if (kept) {
        Stand(slot, area, hit);
    }
    return hit;
}

// A hit of a trigger searching from its copy: one that stays armed needs neither its component nor its
// entity unless the message changed something the log or the events tell.
void CollisionTriggerSystem::Hit(int32_t slot, Copy& copy, ZEF::Entity* hit)
{
    ZEF::Entity* entity = copy.search.entity;
    // Held as the visit holds it: a handler that removes it leaves it to be deleted after the update.
    CollisionTriggerComponent* trigger = this->mComponentBuffer->mComponents[static_cast<std::size_t>(slot)];
    const Finish finish = copy.finish;
    gUpdatedEntityID = copy.search.entity_id;
    Message_CollisionTriggerHit message;
    message.colliding_entity = hit;
    mEntityManager->SendMessage(entity, &message);
    const bool untouched =
        mLog->Added() == mLogRead && mCopies[static_cast<std::size_t>(slot)].walk == Walk::kSearch;
    if (untouched && finish == Finish::kNone) {
        return;
    }
    // As the component has it now.
    if (trigger->timer_for_destruction >= 1) {
        trigger->mTimer = trigger->timer_for_destruction;
    } else {
        FinishTrigger(entity, trigger, *mEntityManager);
    }
    CollectIfKilled(entity);
    Name(slot);
}

void CollisionTriggerSystem::WalkBuffer(ZEF::ComponentBuffer<CollisionTriggerComponent>* buffer)
{
    for (std::size_t at = 0; at < buffer->mComponents.size(); ++at) {
        ReadHearing();
        if (MayPassQuiet()) {
            at = NextNotQuiet(at);
            if (at >= buffer->mComponents.size()) {
                break;
            }
        }
        const int32_t slot = static_cast<int32_t>(at);
        if (mLog->Added() != mLogRead) {
            ReadLog();
        }
        if (at >= mCopies.size() || mCopies[at].component != buffer->mComponents[at]) {
            Name(slot);
        }
        if (mCopies[at].walk == Walk::kRead) {
            ReadCopy(buffer, slot);
        }
        Copy& copy = mCopies[at];
        if (copy.walk == Walk::kSearch) {
            ZEF::Entity* hit = SearchFromCopy(slot, copy);
            // Read again after the search: a recording reads the named copies.
            if (hit && mCopies[at].HitActs()) {
                Hit(slot, mCopies[at], hit);
            }
            continue;
        }
        if (copy.walk != Walk::kVisit) {
            continue;
        }
        UpdateSlot(buffer, at);
        Name(slot);
    }
}

void CollisionTriggerSystem::UpdateComponent(ZEF::Entity* entity, CollisionTriggerComponent* trigger)
{
    if (trigger->skip_self_frames > 0) {
        --trigger->skip_self_frames;
    }
    if (trigger->mTimer >= 1) {
        if (--trigger->mTimer == 0) {
            Message_CollisionTriggerTimerFinished finished;
            mEntityManager->SendMessage(entity, &finished);
            FinishTrigger(entity, trigger, *mEntityManager);
        }
        return;
    }
    ZEF::Entity* hit = FindHit(entity, trigger);
    if (!hit) {
        return;
    }
    Message_CollisionTriggerHit message;
    message.colliding_entity = hit;
    mEntityManager->SendMessage(entity, &message);
    if (trigger->timer_for_destruction >= 1) {
        trigger->mTimer = trigger->timer_for_destruction;
    } else {
        FinishTrigger(entity, trigger, *mEntityManager);
    }
}

void CollisionTriggerSystem::FinishTrigger(ZEF::Entity* entity, CollisionTriggerComponent* trigger,
                                           ZEF::EntityManager& manager)
{
    if (trigger->destroy_this_entity_when_triggered) {
        entity->Kill();
    } else if (trigger->remove_component_when_triggered) {
        manager.RemoveComponent(entity, trigger);
    }
}
