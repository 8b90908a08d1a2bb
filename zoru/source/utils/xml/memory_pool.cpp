/*
 * Hands out fixed-size slots carved from larger heap chunks, each chunk with its own free list,
 * and falls back to malloc for what the slots cannot serve. Allocate takes from the current chunk
 * and finds or makes another when that one is full. Release finds the owning chunk by address
 * range, passes other addresses to free, and gives empty chunks back to the heap on the way.
 * Allocate, Release and the two counting methods lock one mutex; the private helpers take no lock
 * themselves.
 */
#include "utils/xml/memory_pool.h"

#include "utils/kuvo_assert.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace kuvo {

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);

// Rounds up to a multiple of the alignment: if that is 16, a size of 20 gives 35 / 16 * 16 = 32,
// and 32 stays 32.
constexpr std::size_t RoundUp(std::size_t size)
{
    return (size + kAlignment - 1) / kAlignment * kAlignment;
}

} // namespace

// Two link words in front of every slot's payload.
struct CMemoryPool::Slot
{
    Slot* previous;
    Slot* next;
};

// Rounded so that the payload behind the header keeps the alignment of the malloc block; the
// stride is a multiple of it too, so this holds for every slot.
const std::size_t CMemoryPool::kSlotHeader = RoundUp(sizeof(Slot));

struct CMemoryPool::Chunk
{
    std::byte* block = nullptr; // one heap block for all slots; null when the heap refused it
    std::size_t bytes = 0;
    // Null when every slot is taken or the block is missing.
    Slot* free_head = nullptr;
    int used = 0;
};

CMemoryPool::CMemoryPool(std::size_t payload_size, int slots_per_chunk)
    : mPayloadSize(payload_size), mSlotStride(kSlotHeader + RoundUp(payload_size)),
      mSlotsPerChunk(slots_per_chunk)
{
    KUVO_ASSERT(slots_per_chunk > 0);
    mCurrent = CreateChunk();
    if (mCurrent != nullptr) {
        mChunks.push_back(mCurrent);
    }
}

CMemoryPool::~CMemoryPool()
{
    for (Chunk* chunk : mChunks) {
        DestroyChunk(chunk);
    }
}

CMemoryPool::Chunk* CMemoryPool::CreateChunk() const
{
    Chunk* chunk = new (std::nothrow) Chunk;
    if (chunk == nullptr) {
        return nullptr;
    }
    chunk->bytes = mSlotStride * static_cast<std::size_t>(mSlotsPerChunk);
    chunk->block = static_cast<std::byte*>(std::malloc(chunk->bytes));
    if (chunk->block == nullptr) {
        chunk->bytes = 0;
        // A chunk without a block has an empty free list, which sends Allocate to malloc.
        return chunk;
    }
    // Linked in address order, so the last slot ends up at the head.
    for (int i = 0; i < mSlotsPerChunk; ++i) {
        Slot* slot = reinterpret_cast<Slot*>(chunk->block + mSlotStride * static_cast<std::size_t>(i));
        slot->previous = nullptr;
        slot->next = chunk->free_head;
        if (chunk->free_head != nullptr) {
            chunk->free_head->previous = slot;
        }
        chunk->free_head = slot;
    }
    return chunk;
}

void CMemoryPool::DestroyChunk(Chunk* chunk)
{
    // free accepts null, so a chunk whose block was refused needs no special case.
    std::free(chunk->block);
    delete chunk;
}

bool CMemoryPool::ChunkHolds(const Chunk& chunk, const void* address)
{
    // Compared as integers, because ordering pointers into unrelated blocks is unspecified.
    const auto begin = reinterpret_cast<std::uintptr_t>(chunk.block);
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    return chunk.block != nullptr && at >= begin && at < begin + chunk.bytes;
}

void* CMemoryPool::TakeSlot(Chunk& chunk)
{
    // The caller must have checked that free_head is not null.
    Slot* slot = chunk.free_head;
    chunk.free_head = slot->next;
    if (chunk.free_head != nullptr) {
        chunk.free_head->previous = nullptr;
    }
    slot->next = nullptr;
    ++chunk.used;
    return reinterpret_cast<std::byte*>(slot) + kSlotHeader;
}

void CMemoryPool::ReturnSlot(Chunk& chunk, void* address)
{
    // Steps back over the header that TakeSlot skipped, so address must be exactly the pointer
    // that was handed out.
    Slot* slot = reinterpret_cast<Slot*>(static_cast<std::byte*>(address) - kSlotHeader);
    slot->previous = nullptr;
    slot->next = chunk.free_head;
    if (chunk.free_head != nullptr) {
        chunk.free_head->previous = slot;
    }
    chunk.free_head = slot;
    if (chunk.used > 0) {
        --chunk.used;
    }
}

bool CMemoryPool::IsSpare(const Chunk* chunk) const
{
    // Sparing the current chunk even when it is empty keeps mCurrent from dangling.
    return chunk != mCurrent && chunk->used == 0;
}

// The last chunk takes the removed one's place, so the caller examines that position again.
void CMemoryPool::RemoveChunkAt(std::size_t index)
{
    DestroyChunk(mChunks[index]);
    mChunks[index] = mChunks.back();
    mChunks.pop_back();
}

// Empty chunks go back to the heap; the chunk with the fewest slots in use becomes current, the
// current one keeping its place on a tie.
void CMemoryPool::TidyChunks()
{
    // If the current chunk has 8 slots in use and two others have 3 and 0, the empty one is
    // destroyed and the one with 3 becomes current.
    Chunk* best = mCurrent;
    for (std::size_t i = 0; i < mChunks.size();) {
        if (IsSpare(mChunks[i])) {
            RemoveChunkAt(i);
            continue;
        }
        if (best == nullptr || mChunks[i]->used < best->used) {
            best = mChunks[i];
        }
        ++i;
    }
    mCurrent = best;
}

// The last chunk in list order that has room becomes current; a new chunk when none has.
void CMemoryPool::PickChunkWithRoom()
{
    Chunk* found = nullptr;
    for (Chunk* chunk : mChunks) {
        if (chunk->used < mSlotsPerChunk) {
            found = chunk;
        }
    }
    if (found == nullptr) {
        found = CreateChunk();
        if (found == nullptr) {
            // mCurrent stays null or without a free slot, and Allocate falls back to malloc.
            return;
        }
        mChunks.push_back(found);
    }
    mCurrent = found;
}

void* CMemoryPool::Allocate(std::size_t size)
{
    std::lock_guard lock(mMutex);
    if (mCurrent == nullptr || mCurrent->free_head == nullptr) {
        PickChunkWithRoom();
    }
    if (mCurrent != nullptr && size <= mPayloadSize && mCurrent->free_head != nullptr) {
        return TakeSlot(*mCurrent);
    }
    return std::malloc(size);
}

void CMemoryPool::Release(void* address)
{
    if (address == nullptr) {
        return;
    }
    std::lock_guard lock(mMutex);
    // Counting from 0 with 4 slots per chunk, the fifth release tidies. The chunk that holds
    // address survives this, since its slot still counts as used.
    if (++mReleaseCounter > mSlotsPerChunk) {
        mReleaseCounter = 0;
        TidyChunks();
    }
    if (mCurrent != nullptr && ChunkHolds(*mCurrent, address)) {
        ReturnSlot(*mCurrent, address);
        return;
    }
    // Spare chunks met before the owner are destroyed during the search; those behind it stay for
    // a later pass.
    for (std::size_t i = 0; i < mChunks.size();) {
        if (IsSpare(mChunks[i])) {
            RemoveChunkAt(i);
            continue;
        }
        if (ChunkHolds(*mChunks[i], address)) {
            ReturnSlot(*mChunks[i], address);
            return;
        }
        ++i;
    }
    // No chunk holds the address, so it must come from the malloc fallback in Allocate.
    std::free(address);
}

int CMemoryPool::GetChunkCount() const
{
    std::lock_guard lock(mMutex);
    return static_cast<int>(mChunks.size());
}

// Blocks from the malloc fallback are not counted.
int CMemoryPool::GetUsedSlotCount() const
{
    std::lock_guard lock(mMutex);
    int used = 0;
    for (const Chunk* chunk : mChunks) {
        used += chunk->used;
    }
    return used;
}

} // namespace kuvo
