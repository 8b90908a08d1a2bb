// The numbers of the living worlds and update areas. A number is taken when a world is made and given
// back when it goes; a number given back is handed out again before a new one.
#include "grid/core/igrid_world.h"
#include "utils/logger/logger.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace grid {

namespace world_index_detail {
std::atomic<IGridWorld*> gWorlds[kCapacity];
} // namespace world_index_detail

namespace {

struct IndexPool
{
    std::mutex mutex;
    std::vector<uint16_t> given_back;
    uint32_t next = 1; // 0 is no world
    uint32_t live = 0;
};

IndexPool& Pool()
{
    static IndexPool pool;
    return pool;
}

uint16_t TakeIndex(IGridWorld* world)
{
    IndexPool& pool = Pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    uint16_t index = 0;
    if (!pool.given_back.empty()) {
        index = pool.given_back.back();
        pool.given_back.pop_back();
    } else if (pool.next < world_index_detail::kCapacity) {
        index = static_cast<uint16_t>(pool.next++);
    } else {
        // Every number is held by a living world or area (the areas of unloaded chunks give theirs
        // back): the cells could not tell their worlds apart, so the game cannot go on.
        logger_error << "grid: all " << pool.live << " world numbers are in use by living worlds and update "
                     << "areas; no new update area can be made\n";
        std::fprintf(stderr, "grid: all %u world numbers are in use by living worlds and update areas\n",
                     pool.live);
        std::abort();
    }
    ++pool.live;
    world_index_detail::gWorlds[index].store(world, std::memory_order_release);
    return index;
}

void GiveBackIndex(uint16_t index)
{
    IndexPool& pool = Pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    world_index_detail::gWorlds[index].store(nullptr, std::memory_order_release);
    pool.given_back.push_back(index);
    --pool.live;
}

} // namespace

uint32_t IGridWorld::CountLiveWorlds()
{
    IndexPool& pool = Pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    return pool.live;
}

IGridWorld::IGridWorld() : mWorldIndex(TakeIndex(this)) {}

IGridWorld::IGridWorld(const IGridWorld& other)
    : GridRandomUtility(other), mSoundSums(other.mSoundSums), mWorldIndex(TakeIndex(this))
{
}

IGridWorld& IGridWorld::operator=(const IGridWorld& other)
{
    GridRandomUtility::operator=(other);
    mSoundSums = other.mSoundSums;
    return *this;
}

IGridWorld::~IGridWorld()
{
    GiveBackIndex(mWorldIndex);
}

} // namespace grid
