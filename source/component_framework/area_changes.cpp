#include "component_framework/area_changes.h"

#include "component_framework/component.h"
#include "component_framework/component_buffer.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "utils/jobs/job_queue.h"
#include "utils/kuvo_assert.h"

#include <algorithm>
#include <limits>

namespace ZEF {

namespace {

constexpr uint64_t kFreeReader = std::numeric_limits<uint64_t>::max();
// Entries kept for a reader that does not read; past this the readers that read none of the older half
// lose what they have not read (16 bytes each).
constexpr std::size_t kMaxEntries = 1u << 16;
// The entries in the log at once have distinct low 16 bits of their sequence numbers: those bits, kept in
// the entity, find its last entry, and a distance back in 16 bits finds the one before.
static_assert(kMaxEntries <= std::size_t{1} << 16);

} // namespace

AreaChanges::Hold::Hold(std::atomic<bool>& locked) : mLocked(locked)
{
    // Read before each try: a waiting writer does not write the flag's line while another holds it.
    for (int spins = 0; mLocked.exchange(true, std::memory_order_acquire);) {
        while (mLocked.load(std::memory_order_relaxed)) {
            jobs::SpinPause(spins++);
        }
    }
}

// The sequence number of the entity's last entry in the log, or none (kNoEntry) when it has none there: the
// one in the log with its low bits is it exactly when that entry names it, since an entry naming it
// later would have taken the bits, and the log drops its entries oldest first.
uint64_t AreaChanges::LastEntryOf(const Entity& entity) const
{
    const uint64_t end = mBase + mEntries.size();
    const uint16_t back = static_cast<uint16_t>(end - 1 - entity.mAreaLast); // from the newest entry
    if (back >= mEntries.size()) {
        return kNoEntry;
    }
    const uint64_t last = end - 1 - back;
    return mEntries[static_cast<std::size_t>(last - mBase)].entity == &entity ? last : kNoEntry;
}

AreaChanges& AreaChanges::Get()
{
    // Never destroyed: entities and readers that outlive the statics' teardown still reach it.
    static AreaChanges* changes = new AreaChanges();
    return *changes;
}

int32_t AreaChanges::AddReader()
{
    const Hold hold(mLocked);
    const uint64_t end = mBase + mEntries.size();
    auto free = std::find(mCursors.begin(), mCursors.end(), kFreeReader);
    if (free != mCursors.end()) {
        *free = end;
        return static_cast<int32_t>(free - mCursors.begin());
    }
    mCursors.push_back(end);
    return static_cast<int32_t>(mCursors.size() - 1);
}

void AreaChanges::RemoveReader(int32_t reader)
{
    const Hold hold(mLocked);
    if (reader >= 0 && static_cast<std::size_t>(reader) < mCursors.size()) {
        mCursors[static_cast<std::size_t>(reader)] = kFreeReader;
        Trim();
    }
}

bool AreaChanges::Read(int32_t reader, std::vector<Entry>& out)
{
    const Hold hold(mLocked);
    uint64_t& cursor = mCursors[static_cast<std::size_t>(reader)];
    const uint64_t end = mBase + mEntries.size();
    const bool whole = cursor >= mBase;
    if (whole) {
        const std::size_t first = static_cast<std::size_t>(cursor - mBase);
        const std::size_t count = mEntries.size() - first;
        const std::size_t at = out.size();
        const uint8_t bit = Entity::AreaReaderBit(reader);
        // Sized once and copied in a plain loop, then cut to what was told to it: a push each cost more.
        out.resize(at + count);
        Entry* to = out.data() + at;
        const Logged* from = mEntries.data() + first;
        std::size_t told = 0;
        for (std::size_t k = 0; k < count; ++k) {
            to[told] = Entry{from[k].entity, from[k].kind};
            told += (from[k].readers & bit) != 0 ? 1 : 0;
        }
        out.resize(at + told);
    }
    cursor = end;
    Trim();
    return whole;
}

void AreaChanges::Add(Entity* entity, Kind kind, uint8_t readers)
{
    const Hold hold(mLocked);
    if (mEntries.size() >= kMaxEntries) {
        LoseLaggingReaders();
    }
    KUVO_ASSERT((entity->mWatchFlags & Entity::kWatchedEver) != 0);
    const uint64_t at = mBase + mEntries.size();
    const uint64_t last = LastEntryOf(*entity);
    mEntries.push_back(
        Logged{entity, kind, readers, last == kNoEntry ? uint16_t{0} : static_cast<uint16_t>(at - last)});
    // Only a holder of the lock writes the count: a plain add, where an atomic one is a second locked
    // instruction an entry.
    mAdded.store(mAdded.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    entity->mAreaLast = static_cast<uint16_t>(at);
}

// From its last entry back along its own: a log that many destroyed entities were logged in is not walked
// once for each of them.
void AreaChanges::Forget(Entity* entity)
{
    const Hold hold(mLocked);
    for (uint64_t at = LastEntryOf(*entity); at != kNoEntry;) {
        const std::size_t k = static_cast<std::size_t>(at - mBase);
        mEntries[k].entity = nullptr;
        const uint16_t back = mEntries[k].back;
        at = back != 0 && at - back >= mBase ? at - back : kNoEntry;
    }
}

void NoteAreaChangeOf(const Component* component)
{
    EntityManager* manager = GetGlobalEntityManager();
    const ComponentBufferBase* buffer =
        manager && component ? manager->GetComponentBuffer(component->GetTypeId()) : nullptr;
    const int32_t slot = component ? component->mSlotIndex : -1;
    if (!buffer || slot < 0 || slot >= buffer->SlotCount() || buffer->ComponentAt(slot) != component) {
        return;
    }
    if (Entity* entity = buffer->EntityAt(slot)) {
        entity->NoteAreaChange();
    }
}

void AreaChanges::Trim()
{
    DropBefore(OldestCursorFrom(mBase));
}

// A reader that stopped reading (its system has nothing left to update) would keep the log full, and the
// log would start over for every reader: each would look at all its entities again. It alone loses what
// it has not read, and is told so at its next read; the log is kept no longer for it.
void AreaChanges::LoseLaggingReaders()
{
    DropBefore(OldestCursorFrom(mBase + mEntries.size() - kMaxEntries / 2));
}

// The oldest cursor from from on: a free reader, and one before from (its entries dropped), holds nothing.
uint64_t AreaChanges::OldestCursorFrom(uint64_t from) const
{
    uint64_t oldest = mBase + mEntries.size();
    for (uint64_t cursor : mCursors) {
        oldest = cursor == kFreeReader || cursor < from ? oldest : std::min(oldest, cursor);
    }
    return oldest;
}

void AreaChanges::DropBefore(uint64_t at)
{
    const std::size_t read = static_cast<std::size_t>(std::max(at, mBase) - mBase);
    if (read == 0) {
        return;
    }
    mEntries.erase(mEntries.begin(), mEntries.begin() + static_cast<std::ptrdiff_t>(read));
    mBase += read;
}

} // namespace ZEF
