#include "grid/cells/cell_data_pool.h"

#include <deque>
#include <mutex>
#include <set>

namespace grid {

namespace {

struct CellDataPool
{
    std::mutex mutex;
    // A deque keeps its elements in place as it grows.
    std::deque<CellData> records;
    // Taken from the back: the first record of a batch given back comes out first.
    std::vector<CellData*> free;
};

// Never destroyed: factories held in statics give their records back during the program's exit.
CellDataPool& Pool()
{
    static CellDataPool* pool = new CellDataPool();
    return *pool;
}

} // namespace

CellData* TakePooledCellData()
{
    CellDataPool& pool = Pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (pool.free.empty()) {
        return &pool.records.emplace_back();
    }
    CellData* record = pool.free.back();
    pool.free.pop_back();
    record->DeleteOwnedSettings();
    *record = CellData();
    return record;
}

void GiveBackPooledCellData(const std::vector<CellData*>& records)
{
    std::set<const void*> owned;
    for (CellData* record : records) {
        if (record->explosion && !owned.insert(record->explosion).second) {
            record->explosion = nullptr;
        }
        if (record->particle_effect && !owned.insert(record->particle_effect).second) {
            record->particle_effect = nullptr;
        }
    }
    CellDataPool& pool = Pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.free.insert(pool.free.end(), records.rbegin(), records.rend());
}

int32_t PooledCellDataMade()
{
    CellDataPool& pool = Pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    return static_cast<int32_t>(pool.records.size());
}

} // namespace grid
