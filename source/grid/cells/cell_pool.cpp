#include "grid/cells/cell_pool.h"

#include "grid/core/large_page_allocator.h"

#include <array>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace grid {

namespace {

// A cell without a pointer in it needs only four-byte alignment, so its size class need not round it
// up to eight bytes; a cell with one has a size that is a multiple of eight, and so has every slot of
// its class (blocks start on a large page).
constexpr std::size_t kGranularity = 4;
constexpr std::size_t kSizeClassCount = 64; // up to 256 bytes
// Blocks of one large page each, aligned to it: the rules hop between cells scattered over tens of
// megabytes, and with small pages most of those hops miss the address translation cache.
constexpr std::size_t kBlockBytes = kLargePageBytes;

char* NewBlock()
{
    return static_cast<char*>(AllocateOnLargePages(kBlockBytes));
}

// A free slot holds the next one's address in its first bytes. A slot of four-byte alignment may hold
// it unaligned, so it is read and written by bytes.
struct FreeSlot;

FreeSlot* NextOf(const FreeSlot* slot)
{
    FreeSlot* next = nullptr;
    std::memcpy(&next, slot, sizeof(next));
    return next;
}

void SetNext(FreeSlot* slot, FreeSlot* next)
{
    std::memcpy(slot, &next, sizeof(next));
}

struct SizeClass
{
    std::mutex mutex;
    FreeSlot* free_list = nullptr;
    char* block_cursor = nullptr; // next never-used slot of the newest block
    char* block_end = nullptr;
    std::size_t blocks = 0;
    std::size_t in_use = 0;
    std::vector<char*> block_list;
};

std::array<SizeClass, kSizeClassCount>& SizeClasses()
{
    static std::array<SizeClass, kSizeClassCount> classes;
    return classes;
}

std::size_t ClassIndex(std::size_t size)
{
    return (size + kGranularity - 1) / kGranularity - 1;
}

std::size_t SlotBytes(std::size_t index)
{
    return (index + 1) * kGranularity;
}

// One slot of the class, from its free list or else its newest block; the caller holds its lock.
void* TakeSlot(SizeClass& size_class, std::size_t slot_bytes)
{
    ++size_class.in_use;
    if (FreeSlot* slot = size_class.free_list) {
        size_class.free_list = NextOf(slot);
        return slot;
    }
    if (size_class.block_cursor == nullptr || size_class.block_cursor + slot_bytes > size_class.block_end) {
        size_class.block_cursor = NewBlock();
        size_class.block_end = size_class.block_cursor + kBlockBytes;
        size_class.block_list.push_back(size_class.block_cursor);
        ++size_class.blocks;
    }
    void* storage = size_class.block_cursor;
    size_class.block_cursor += slot_bytes;
    return storage;
}

// The storage a thread's CellRecyclingScope holds, one list per size class.
struct RecycledSlots
{
    FreeSlot* heads[kSizeClassCount] = {};
    FreeSlot* tails[kSizeClassCount] = {};
    std::size_t counts[kSizeClassCount] = {};
};

thread_local RecycledSlots tSlots;
// &tSlots while a scope lives on the thread.
thread_local RecycledSlots* tRecycled = nullptr;

void Keep(RecycledSlots& recycled, void* storage, std::size_t index)
{
    auto* slot = static_cast<FreeSlot*>(storage);
    SetNext(slot, recycled.heads[index]);
    if (!recycled.heads[index]) {
        recycled.tails[index] = slot;
    }
    recycled.heads[index] = slot;
    ++recycled.counts[index];
}

// An empty list takes a batch of the pool's slots under one lock: a replay that turns cells of one size
// into cells of another frees none of the size it makes.
void Refill(RecycledSlots& recycled, std::size_t index)
{
    constexpr int kRefillSlots = 32;
    SizeClass& size_class = SizeClasses()[index];
    std::lock_guard<std::mutex> lock(size_class.mutex);
    for (int i = 0; i < kRefillSlots; ++i) {
        Keep(recycled, TakeSlot(size_class, SlotBytes(index)), index);
    }
}

void* TakeRecycled(std::size_t index)
{
    RecycledSlots* recycled = tRecycled;
    if (!recycled) {
        return nullptr;
    }
    if (!recycled->heads[index]) {
        Refill(*recycled, index);
    }
    FreeSlot* slot = recycled->heads[index];
    recycled->heads[index] = NextOf(slot);
    --recycled->counts[index];
    return slot;
}

bool KeepRecycled(void* storage, std::size_t index)
{
    if (!tRecycled) {
        return false;
    }
    Keep(*tRecycled, storage, index);
    return true;
}

// The class's waiting storage joins the front of its free list.
void ReturnRecycled(RecycledSlots& recycled, std::size_t index)
{
    if (recycled.counts[index] == 0) {
        return;
    }
    SizeClass& size_class = SizeClasses()[index];
    std::lock_guard<std::mutex> lock(size_class.mutex);
    SetNext(recycled.tails[index], size_class.free_list);
    size_class.free_list = recycled.heads[index];
    size_class.in_use -= recycled.counts[index];
    recycled.heads[index] = nullptr;
    recycled.tails[index] = nullptr;
    recycled.counts[index] = 0;
}

} // namespace

void* AllocateCellStorage(std::size_t size)
{
    const std::size_t index = ClassIndex(size);
    if (size == 0 || index >= kSizeClassCount) {
        return ::operator new(size);
    }
    if (void* recycled = TakeRecycled(index)) {
        return recycled;
    }
    SizeClass& size_class = SizeClasses()[index];
    std::lock_guard<std::mutex> lock(size_class.mutex);
    return TakeSlot(size_class, SlotBytes(index));
}

void FreeCellStorage(void* storage, std::size_t size)
{
    if (!storage) {
        return;
    }
    const std::size_t index = ClassIndex(size);
    if (size == 0 || index >= kSizeClassCount) {
        ::operator delete(storage);
        return;
    }
    if (KeepRecycled(storage, index)) {
        return;
    }
    SizeClass& size_class = SizeClasses()[index];
    std::lock_guard<std::mutex> lock(size_class.mutex);
    --size_class.in_use;
    auto* slot = static_cast<FreeSlot*>(storage);
    SetNext(slot, size_class.free_list);
    size_class.free_list = slot;
}

CellRecyclingScope::CellRecyclingScope() : mOwner(tRecycled == nullptr)
{
    if (mOwner) {
        tRecycled = &tSlots;
    }
}

CellRecyclingScope::~CellRecyclingScope()
{
    if (!mOwner) {
        return;
    }
    tRecycled = nullptr;
    for (std::size_t index = 0; index < kSizeClassCount; ++index) {
        ReturnRecycled(tSlots, index);
    }
}

CellPoolStats GetCellPoolStats()
{
    CellPoolStats stats;
    std::size_t slot_bytes = 0;
    for (SizeClass& size_class : SizeClasses()) {
        slot_bytes += kGranularity;
        std::lock_guard<std::mutex> lock(size_class.mutex);
        stats.blocks += size_class.blocks;
        stats.cells_in_use += size_class.in_use;
        stats.bytes_in_use += size_class.in_use * slot_bytes;
    }
    stats.bytes_reserved = stats.blocks * kBlockBytes;
    return stats;
}

void TrimCellPool()
{
    for (SizeClass& size_class : SizeClasses()) {
        std::lock_guard<std::mutex> lock(size_class.mutex);
        if (size_class.in_use != 0) {
            continue;
        }
        for (char* block : size_class.block_list) {
            FreeOnLargePages(block, kBlockBytes);
        }
        size_class.block_list.clear();
        size_class.blocks = 0;
        size_class.free_list = nullptr;
        size_class.block_cursor = nullptr;
        size_class.block_end = nullptr;
    }
}

} // namespace grid
