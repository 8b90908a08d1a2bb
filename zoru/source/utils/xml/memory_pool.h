#pragma once
// kuvo::CMemoryPool hands out fixed-size slots from large chunks, for classes that are created and
// freed so often that the general heap would dominate (one XML node per element of every file read).
// kuvo::CMemoryPoolObject<T, N> is the base of such a class: `new` and `delete` of a T go to the pool
// of T, whose chunks hold N slots each.
//
// The pool is shared by the whole program and worker threads load files too, so every operation
// takes the pool's lock. Memory may be released on another thread than the one that allocated it.

#include <cstddef>
#include <mutex>
#include <vector>

namespace kuvo {

class CMemoryPool
{
public:
    // Slots of `payload_size` bytes, `slots_per_chunk` to a chunk. Starts with one empty chunk.
    CMemoryPool(std::size_t payload_size, int slots_per_chunk);
    // Gives every chunk back to the heap.
    ~CMemoryPool();

    CMemoryPool(const CMemoryPool&) = delete;
    CMemoryPool& operator=(const CMemoryPool&) = delete;

    // A free slot when `size` fits one, else `size` bytes of the general heap; null when neither can
    // be had.
    void* Allocate(std::size_t size);
    // Gives back memory obtained from Allocate: a slot returns to its chunk, anything else to the
    // heap. Null is ignored.
    void Release(void* address);

    std::size_t GetPayloadSize() const { return mPayloadSize; }
    int GetChunkCount() const;
    // Slots in use over all chunks (heap blocks handed out for oversized requests do not count).
    int GetUsedSlotCount() const;

private:
    struct Slot;
    struct Chunk;
    static const std::size_t kSlotHeader; // bytes in front of a slot's payload

    Chunk* CreateChunk() const;
    static void DestroyChunk(Chunk* chunk);
    static bool ChunkHolds(const Chunk& chunk, const void* address);
    static void ReturnSlot(Chunk& chunk, void* address);
    static void* TakeSlot(Chunk& chunk);
    bool IsSpare(const Chunk* chunk) const;
    void RemoveChunkAt(std::size_t index);
    void TidyChunks();
    void PickChunkWithRoom();

    const std::size_t mPayloadSize;
    const std::size_t mSlotStride;
    const int mSlotsPerChunk;

    mutable std::mutex mMutex;
    std::vector<Chunk*> mChunks; // in creation order, except where removal moved the last one forward
    Chunk* mCurrent = nullptr;
    int mReleaseCounter = 0; // releases since the last tidy-up
};

template <typename T, int N> class CMemoryPoolObject
{
public:
    virtual ~CMemoryPoolObject() = default;

    // The pool of T, made on first use and destroyed at program exit.
    static CMemoryPool& Pool()
    {
        static CMemoryPool pool(sizeof(T), N);
        return pool;
    }

    // Declared noexcept so that a failed allocation makes `new T` give null instead of throwing.
    static void* operator new(std::size_t size) noexcept { return Pool().Allocate(size); }
    static void operator delete(void* address) noexcept { Pool().Release(address); }
};

} // namespace kuvo
