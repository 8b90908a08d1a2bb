#include "grid/cells/cell_data_pool.h"

#include <deque>
#include <mutex>

namespace grid {

namespace {

struct CellDataPool
{
    std::mutex mutex;
    // A deque keeps its elements in place as it grows.
    std::deque<CellData> records;
};

// Never destroyed: records stay readable through the program's exit.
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
    return &pool.records.emplace_back();
}

int32_t PooledCellDataMade()
{
    CellDataPool& pool = Pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    return static_cast<int32_t>(pool.records.size());
}

} // namespace grid
