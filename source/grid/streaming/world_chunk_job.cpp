/*
 * Carries a streamed chunk through its worker job and its saves: a substitute world for cell
 * creation, the owning map of pending jobs, and the bookkeeping of images not yet on disk. A save
 * runs BeginSave, then EndSave or EndSaveOfLoadedChunk with the generation it was given, and a
 * loader may call TakeImage in between. The ChunkSaveRecord methods share their state under one
 * non-recursive mutex, so none of them may call another.
 */
#include "grid/streaming/world_chunk_job.h"

#include "grid/cells/cell.h"
#include "grid/files/chunk_file.h"
#include "grid/world/grid_world.h"
#include "utils/jobs/job_queue.h"
#include "zoru/iplatform.h"

namespace grid {

// [SECTION] Creation world

ChunkCreationWorld::ChunkCreationWorld(GridWorld* world, uint32_t seed_value, int32_t frame_num)
    : mWorld(world), mChunkMap(world->GetChunkMap()), mFactory(world->GetCellFactory()), mFrameNum(frame_num)
{
    seed = seed_value;
}

void ChunkCreationWorld::RebindChunkCells(GridChunk& chunk)
{
    ICell* const* cells = chunk.Slots();
    for (int32_t i = 0; i < chunk.GetSize(); ++i) {
        // Every kind: the creation world's number is given back when the job ends.
        if (ICell* cell = cells[i]) {
            static_cast<ICellBurnable*>(cell)->SetWorld(mWorld);
        }
    }
}

double ChunkJobClock()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetTime() : 0.0;
}

// Unsigned arithmetic makes negative coordinates wrap instead of overflowing. For (10, 4): 40 - 12
// + 20 = 48, and 48 ^ 12 = 60.
uint32_t ChunkSeed(int32_t x, int32_t y)
{
    const uint32_t ux = static_cast<uint32_t>(x);
    const uint32_t uy = static_cast<uint32_t>(y);
    return (ux * uy - 3u * uy + 2u * ux) ^ 12u;
}

// [SECTION] Pending jobs

PendingChunkJobs::~PendingChunkJobs()
{
    for (auto& [key, job] : mJobs) {
        WaitForChunkJob(*job);
        // The job holds its chunk by raw pointer, so destroying the job alone would leak it. The
        // wait must come first, as a running job still writes to the chunk.
        FreeChunkCells(job->chunk);
    }
}

WorldChunkJob* PendingChunkJobs::Add(std::unique_ptr<WorldChunkJob> job)
{
    WorldChunkJob* added = job.get();
    // The key must not be pending already: assigning over an entry destroys the earlier job
    // without waiting for it or freeing its chunk.
    mJobs[static_cast<uint32_t>(job->key.key)] = std::move(job);
    return added;
}

void PendingChunkJobs::Remove(const ChunkCoord& key)
{
    mJobs.erase(static_cast<uint32_t>(key.key));
}

void WaitForChunkJob(WorldChunkJob& job)
{
    // While done reads 0 the job body has not returned, so its pool record is still its own.
    if (job.done.load() == 0 && job.queued) {
        job.queued->mOwner->Wait(job.queued);
    }
}

void FreeChunkCells(GridChunk* chunk)
{
    if (!chunk) {
        return;
    }
    ICell** cells = chunk->GetData();
    for (int32_t i = 0; i < chunk->GetSize(); ++i) {
        if (!cells[i]) {
            continue;
        }
        if (cells[i]->GetCellKind() == kCellTypeSolid) {
            static_cast<CSolidCell*>(cells[i])->mInGrid = false;
        } else {
            delete cells[i];
        }
    }
    delete chunk;
}

// [SECTION] Saved chunks

bool ChunkSaveRecord::IsSaved(const ChunkCoord& key) const
{
    std::lock_guard lock(mMutex);
    return mSavedChunks.count(static_cast<uint32_t>(key.key)) > 0;
}

std::vector<int32_t> ChunkSaveRecord::GetSavedKeys() const
{
    std::lock_guard lock(mMutex);
    std::vector<int32_t> keys;
    for (const auto& [key, saved] : mSavedChunks) {
        // Undoes the unsigned cast: key -1 is stored as 4294967295, so it is listed after the
        // non-negative keys and comes back as -1.
        keys.push_back(static_cast<int32_t>(key));
    }
    return keys;
}

void ChunkSaveRecord::SetSavedKeys(const std::vector<int32_t>& keys)
{
    std::lock_guard lock(mMutex);
    mSavedChunks.clear();
    for (int32_t key : keys) {
        mSavedChunks[static_cast<uint32_t>(key)] = true;
    }
}

uint64_t ChunkSaveRecord::BeginSave(const ChunkCoord& key, std::shared_ptr<const WorldChunkImage> image)
{
    std::lock_guard lock(mMutex);
    Entry& entry = mUnwritten[static_cast<uint32_t>(key.key)];
    // Replacing the whole entry also clears taken, failed and reported, so a new save inherits
    // nothing from an older one of the same key.
    entry = Entry{key, std::move(image), mNextGeneration++};
    return entry.generation;
}

bool ChunkSaveRecord::IsLatest(const ChunkCoord& key, uint64_t generation) const
{
    std::lock_guard lock(mMutex);
    const auto found = mUnwritten.find(static_cast<uint32_t>(key.key));
    return found != mUnwritten.end() && found->second.generation == generation;
}

void ChunkSaveRecord::EndSave(const ChunkCoord& key, uint64_t generation, bool written)
{
    std::lock_guard lock(mMutex);
    const uint32_t packed = static_cast<uint32_t>(key.key);
    if (written) {
        mSavedChunks[packed] = true;
    }
    const auto found = mUnwritten.find(packed);
    // If save 5 ends after save 6 began, the entry belongs to 6 and must stay.
    if (found == mUnwritten.end() || found->second.generation != generation) {
        return;
    }
    // After a failed write, a taken image needs no second load, so the entry goes as it does on
    // success.
    if (written || found->second.taken) {
        mUnwritten.erase(found);
        return;
    }
    found->second.failed = true;
}

void ChunkSaveRecord::EndSaveOfLoadedChunk(const ChunkCoord& key, uint64_t generation, bool written)
{
    std::lock_guard lock(mMutex);
    const uint32_t packed = static_cast<uint32_t>(key.key);
    if (written) {
        mSavedChunks[packed] = true;
    }
    const auto found = mUnwritten.find(packed);
    if (found != mUnwritten.end() && found->second.generation == generation) {
        mUnwritten.erase(found);
    }
}

std::shared_ptr<const WorldChunkImage> ChunkSaveRecord::TakeImage(const ChunkCoord& key)
{
    std::lock_guard lock(mMutex);
    const auto found = mUnwritten.find(static_cast<uint32_t>(key.key));
    if (found == mUnwritten.end()) {
        return nullptr;
    }
    // Copied before the erase below, which drops the entry's own reference.
    std::shared_ptr<const WorldChunkImage> image = found->second.image;
    if (found->second.failed) {
        mUnwritten.erase(found);
    } else {
        // The write is still under way, so the entry stays for EndSave to settle.
        found->second.taken = true;
    }
    return image;
}

std::vector<ChunkCoord> ChunkSaveRecord::TakeFailedSaves()
{
    std::lock_guard lock(mMutex);
    std::vector<ChunkCoord> failed;
    for (auto& [packed, entry] : mUnwritten) {
        // The entry remains until TakeImage or a newer save; reported only stops it being listed
        // again.
        if (entry.failed && !entry.reported) {
            entry.reported = true;
            failed.push_back(entry.key);
        }
    }
    return failed;
}

} // namespace grid
