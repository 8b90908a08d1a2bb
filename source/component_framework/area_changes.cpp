#include "component_framework/area_changes.h"

#include "component_framework/component.h"
#include "component_framework/component_buffer.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "utils/jobs/job_queue.h"

#include <algorithm>
#include <limits>

namespace ZEF {

namespace {

constexpr uint64_t kFreeReader = std::numeric_limits<uint64_t>::max();
// Entries kept for a reader that does not read; past this the log starts over (8 bytes each).
constexpr std::size_t kMaxEntries = 1u << 16;
// An entity's count of entries naming it stays at its top once there: the entity is then looked for in
// the log when it is destroyed, which is what a count above 0 asks for anyway.
constexpr uint16_t kCountTop = std::numeric_limits<uint16_t>::max();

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

void AreaChanges::CountEntry(Entity& entity)
{
    entity.mAreaLogged = static_cast<uint16_t>(entity.mAreaLogged + (entity.mAreaLogged < kCountTop ? 1 : 0));
}

void AreaChanges::UncountEntry(Entity& entity)
{
    entity.mAreaLogged = static_cast<uint16_t>(entity.mAreaLogged - (entity.mAreaLogged < kCountTop ? 1 : 0));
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
        out.insert(out.end(), mEntries.begin() + static_cast<std::ptrdiff_t>(cursor - mBase), mEntries.end());
    }
    cursor = end;
    Trim();
    return whole;
}

void AreaChanges::Add(Entity* entity, Kind kind)
{
    const Hold hold(mLocked);
    if (mEntries.size() >= kMaxEntries) {
        for (const Entry& entry : mEntries) {
            if (entry.entity) {
                UncountEntry(*entry.entity);
            }
        }
        mBase += mEntries.size();
        mEntries.clear();
    }
    mEntries.push_back(Entry{entity, kind});
    // Only a holder of the lock writes the count: a plain add, where an atomic one is a second locked
    // instruction an entry.
    mAdded.store(mAdded.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    CountEntry(*entity);
}

void AreaChanges::Forget(Entity* entity)
{
    const Hold hold(mLocked);
    for (Entry& entry : mEntries) {
        if (entry.entity == entity) {
            entry.entity = nullptr;
        }
    }
    entity->mAreaLogged = 0;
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
    uint64_t oldest = mBase + mEntries.size();
    for (uint64_t cursor : mCursors) {
        oldest = cursor == kFreeReader ? oldest : std::min(oldest, cursor);
    }
    const std::size_t read = static_cast<std::size_t>(std::max(oldest, mBase) - mBase);
    if (read == 0) {
        return;
    }
    for (std::size_t i = 0; i < read; ++i) {
        if (Entity* entity = mEntries[i].entity) {
            UncountEntry(*entity);
        }
    }
    mEntries.erase(mEntries.begin(), mEntries.begin() + static_cast<std::ptrdiff_t>(read));
    mBase += read;
}

} // namespace ZEF
