/*
 * Each plate is checked on its own timer, first for a creature on it and then for enough matter in
 * its box, and a change of state updates the sprites and sends a message. Creature lookups go
 * through an index shared by all plates, which holds a box per component slot. New boxes and
 * clears are queued and handed to the index by TakeNewShapes, before creatures are recorded. The
 * recording is reused until the next update begins or the tag lists change, so PreLoop has to run
 * ahead of the checks.
 */
#include "component_updators/world_props/pressure_plate_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_world.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_actions.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace {

// A period below one frame would leave the first check's random range empty; such a plate checks
// every frame.
int32_t CheckPeriod(const PressurePlateComponent* plate)
{
    return std::max(plate->check_every_x_frames, 1);
}

bool HoldsMatter(const grid::ICell* slot)
{
    // A null slot is air and holds nothing.
    return slot && !slot->IsGas();
}

// Per slot kind: 1 for matter (neither air nor gas), 1 << 32 for a kind its info does not know, else 0. A
// row's sum holds both tallies, one table read a cell.
constexpr std::array<uint64_t, 256> kKindTally = [] {
    std::array<uint64_t, 256> tally{};
    for (std::size_t kind = 0; kind < tally.size(); ++kind) {
        const bool matter = kind != kSlotAir && kind != static_cast<std::size_t>(grid::kCellTypeGas);
        // The unknown kind is tested first, because the matter test alone would count it as matter
        // before its cell was looked at.
        tally[kind] = kind == kSlotUnknown ? uint64_t{1} << 32 : matter ? 1 : 0;
    }
    return tally;
}();

// The kind bytes of four infos read as one word.
constexpr uint64_t kKindsOfFour = uint64_t{std::bit_cast<uint16_t>(SlotInfo{0xFF, 0})} * 0x0001000100010001u;
// The mask repeats one info's kind byte over four 16-bit lanes, which needs two-byte infos. Air
// being 0 is what lets a zero result mean that all four slots are air.
static_assert(sizeof(SlotInfo) == sizeof(uint16_t) && kSlotAir == 0);

// Whether every slot of the row is air, four infos a load: a plate mostly has air over it.
bool AllAir(const SlotInfo* infos, int64_t run)
{
    uint64_t kinds = 0;
    int64_t i = 0;
    for (; i + 4 <= run; i += 4) {
        uint64_t four = 0;
        // Copied rather than read through a cast pointer, since infos + i need not be aligned for
        // a 64-bit load.
        std::memcpy(&four, infos + i, sizeof(four));
        kinds |= four & kKindsOfFour;
    }
    // The slots left over after the groups of four: a run of 10 takes two loads and then two
    // single reads.
    for (; i < run; ++i) {
        kinds |= infos[i].kind;
    }
    return kinds == 0;
}

// The non-gas cells of one row of run slots: the infos tell without loading a cell unless they say it
// is unknown, and those are loaded after the tally.
int32_t CountMatterInRow(grid::ICell* const* slots, const SlotInfo* infos, int64_t run)
{
    if (!infos) {
        int32_t count = 0;
        for (int64_t i = 0; i < run; ++i) {
            count += HoldsMatter(slots[i]) ? 1 : 0;
        }
        return count;
    }
    if (AllAir(infos, run)) {
        return 0;
    }
    uint64_t tally = 0;
    for (int64_t i = 0; i < run; ++i) {
        tally += kKindTally[infos[i].kind];
    }
    // The low half is the matter known from the infos, the high half the number of unknown slots.
    // Three matter and two unknown slots sum to (2 << 32) + 3, so count starts at 3 and the loop
    // below looks at the two cells.
    int32_t count = static_cast<int32_t>(tally & 0xFFFFFFFFu);
    for (int64_t i = 0; (tally >> 32) != 0 && i < run; ++i) {
        count += infos[i].kind == kSlotUnknown && HoldsMatter(slots[i]) ? 1 : 0;
    }
    return count;
}

// The non-gas cells of rows of run slots each, from the part's first slot on.
int32_t CountMatterIn(const GridChunkMap::ChunkRows& part, int64_t run, int64_t rows)
{
    int32_t count = 0;
    for (int64_t k = 0; k < rows; ++k) {
        // Rows of a part lie row_step slots apart, and slots and infos share the same offsets.
        const int64_t row = k * part.row_step;
        count += CountMatterInRow(part.slots + row, part.infos ? part.infos + row : nullptr, run);
    }
    return count;
}

} // namespace

void PressurePlateSystem::PreLoop(ZEF::ComponentBuffer<PressurePlateComponent>* /*buffer*/)
{
    // Creatures move between updates without changing the tag lists' version, so the version alone
    // would keep old positions in use.
    mStale = true;
    TakeNewShapes(); // before any recording of the update, so that the boxes given wait no longer
}

void PressurePlateSystem::RecordCreatures()
{
    const uint64_t version = mEntityManager->GetTagListsVersion();
    if (!mStale && version == mVersion) {
        return;
    }
    mStale = false;
    mVersion = version;
    // The boxes go in before the recording, so that it is made with the current shapes.
    TakeNewShapes();
    mCreatures.Record(*mEntityManager, mEntityManager->GetEntitiesWithTag("mortal"),
                      PropShapeIndex::Extent::kHitboxes);
}

void PressurePlateSystem::TakeNewShapes()
{
    const ZEF::ComponentBuffer<PressurePlateComponent>* buffer = this->mComponentBuffer;
    const int32_t slots = buffer ? static_cast<int32_t>(buffer->mComponents.size()) : 0;
    // Slot numbers mean nothing in another buffer: the queued changes are dropped and every
    // plate's box is read anew.
    if (buffer != mShapesBuffer) {
        mShapesBuffer = buffer;
        mNewShapes.clear();
        if (buffer) {
            ReadAllShapes(*buffer);
        }
    }
    // Applied in the order given, so a clear followed by a box for a reused slot leaves the box in
    // place.
    for (const NewShape& shape : mNewShapes) {
        // The buffer may have become shorter since the change was queued; the slots past its end
        // are trimmed below.
        if (shape.slot >= slots) {
            continue;
        }
        if (shape.clear) {
            mCreatures.ClearShape(shape.slot);
        } else {
            mCreatures.SetShape(shape.slot, shape.box);
        }
    }
    mNewShapes.clear();
    mCreatures.TrimShapes(slots);
}

void PressurePlateSystem::ReadAllShapes(const ZEF::ComponentBuffer<PressurePlateComponent>& buffer)
{
    for (std::size_t slot = 0; slot < buffer.mComponents.size(); ++slot) {
        const PressurePlateComponent* plate = buffer.mComponents[slot];
        const int32_t at = static_cast<int32_t>(slot);
        if (!plate || !plate->IsEnabled()) {
            mCreatures.ClearShape(at);
            continue;
        }
        const kuvo::math::CVector2<float> position = buffer.mEntities[slot]->GetPosition();
        mCreatures.SetShape(at,
                            PropShapeIndex::Spanned(position + plate->aabb_min, position + plate->aabb_max));
    }
}

void PressurePlateSystem::GiveShape(const NewShape& shape)
{
    // A plate without a slot has a negative index and cannot be entered in the index.
    if (shape.slot >= 0) {
        mNewShapes.push_back(shape);
    }
}

bool PressurePlateSystem::HeldByCreature(ZEF::Entity* entity, const PressurePlateComponent* plate,
                                         const kuvo::math::CVector2<float>& min,
                                         const kuvo::math::CVector2<float>& max)
{
    const PropShapeIndex::Box box = PropShapeIndex::Spanned(min, max);
    // A plate that moved, or whose box was changed, is noticed here, at its own check. The new box
    // waits in the queue until the next TakeNewShapes, which is why Find is given the box as well
    // as the slot.
    if (!mCreatures.HasShape(plate->mSlotIndex, box)) {
        GiveShape(NewShape{plate->mSlotIndex, false, box});
    }
    RecordCreatures();
    mCandidates.clear();
    mCreatures.Find(plate->mSlotIndex, box, mCandidates);
    mFound.clear();
    // The index only narrows the choice; this call picks from the candidates those near the box.
    CollectEntitiesNearAmong(*mEntityManager, mCandidates, min, max, mFound, nullptr);
    // The plate's own entity may carry the tag too and must not hold itself down.
    return std::any_of(mFound.begin(), mFound.end(), [entity](ZEF::Entity* e) { return e != entity; });
}

int32_t CountPlateMatter(const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return 0;
    }
    // Rows start one above the box's top and stop before row1, while columns include col1. A box
    // from (10, 20) to (20, 24) covers rows 19 to 23 and columns 10 to 20, 55 slots in all.
    const int32_t row0 = static_cast<int32_t>(min.y - 1.0f);
    const int32_t row1 = static_cast<int32_t>(max.y);
    const int32_t col0 = static_cast<int32_t>(min.x);
    const int32_t col1 = static_cast<int32_t>(max.x);
    const GridChunkMap* map = world->GetChunkMap();
    const int64_t size = map->GetChunkSize();
    int32_t count = 0;
    // A box's part inside one chunk is rows of one array: one chunk lookup per part, not per row.
    for (int64_t c = col0; c <= col1;) {
        const int32_t x = static_cast<int32_t>(c);
        // The mask needs a chunk size that is a power of two, and then works left of zero too:
        // with size 512, x = -3 is at 509 in its chunk, leaving a run of at most 3.
        const int64_t run = std::min<int64_t>(col1 - c + 1, size - (x & (size - 1)));
        for (int64_t r = row0; r < row1;) {
            const int32_t y = static_cast<int32_t>(r);
            const int64_t rows = std::min<int64_t>(row1 - r, size - (y & (size - 1)));
            const GridChunkMap::ChunkRows part = map->GetChunkRows(x, y);
            // A chunk without slots adds nothing to the count.
            if (part.slots) {
                count += CountMatterIn(part, run, rows);
            }
            r += rows;
        }
        c += run;
    }
    return count;
}

void PressurePlateSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, PressurePlateComponent* plate)
{
    // The random start spreads plates added in the same frame over different frames: with a period
    // of 10 at frame 100, the first check falls between 101 and 110.
    plate->mNextFrame = GetPhysicsContext().GetGameFrame() + RandomInRange(1, CheckPeriod(plate));
}

void PressurePlateSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/,
                                                        PressurePlateComponent* plate)
{
    GiveShape(NewShape{plate->mSlotIndex, true, {}});
}

void PressurePlateSystem::OnEnabledChanged(ZEF::Entity* /*entity*/, PressurePlateComponent* plate)
{
    // Enabling needs no counterpart: the plate's next check finds its box absent from the index
    // and queues it.
    if (!plate->IsEnabled()) {
        GiveShape(NewShape{plate->mSlotIndex, true, {}});
    }
}

void PressurePlateSystem::WalkBuffer(ZEF::ComponentBuffer<PressurePlateComponent>* buffer)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    // Slots read afresh each step, as the generic walk does: a message handler may add plates.
    for (std::size_t slot = 0; slot < buffer->mComponents.size(); ++slot) {
        if (buffer->mComponents[slot]) {
            VisitSlot(buffer, slot, [this, frame](ZEF::Entity* entity, PressurePlateComponent* plate) {
                if (frame >= plate->mNextFrame) {
                    Check(entity, plate, frame);
                }
            });
        }
    }
}

void PressurePlateSystem::UpdateComponent(ZEF::Entity* entity, PressurePlateComponent* plate)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    if (frame >= plate->mNextFrame) {
        Check(entity, plate, frame);
    }
}

void PressurePlateSystem::Check(ZEF::Entity* entity, PressurePlateComponent* plate, int32_t frame)
{
    // Set ahead of the early returns below, so that each of them still leaves the plate scheduled.
    plate->mNextFrame = frame + CheckPeriod(plate);
    const kuvo::math::CVector2<float> position = entity->GetPosition();
    const kuvo::math::CVector2<float> min = position + plate->aabb_min;
    const kuvo::math::CVector2<float> max = position + plate->aabb_max;
    int32_t down = HeldByCreature(entity, plate, min, max) ? 1 : 0;
    // A creature on a plate that is already down settles the result, so the cells need not be
    // counted.
    if (down == 1 && plate->state == 1) {
        return;
    }
    const int32_t count = CountPlateMatter(min, max);
    // material_percent is used as a fraction of the box's area: 0.5 on a 10 by 4 box gives 20, and
    // 21 cells are needed, since the comparison is strict. With a threshold of 0, an empty box
    // still leaves the plate up.
    const int32_t threshold =
        static_cast<int32_t>(plate->material_percent * ((max.x - min.x) * (max.y - min.y)));
    const bool held_by_material = count > threshold;
    if (held_by_material) {
        logger << "Material on top of - " << count << " > " << threshold << "\n";
    }
    down = held_by_material ? 1 : down;
    // Sprites and listeners hear only of changes, in both directions: a plate that was down gets
    // here with down at 0 once creature and matter are gone.
    if (down == plate->state) {
        return;
    }
    plate->state = down;
    ZEF::ComponentIterator<SpriteComponent> sprites =
        mEntityManager->GetComponentIterator<SpriteComponent>(entity);
    while (SpriteComponent* sprite = sprites.NextEnabled()) {
        sprite->rect_animation = down == 1 ? "down" : "up";
    }
    Message_PressurePlateChange message;
    message.new_state = down;
    // Sent last, when state and sprites already show the new position to the handlers.
    mEntityManager->SendMessage(entity, &message);
}
