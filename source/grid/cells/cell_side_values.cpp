/*
 * Keeps rare per-cell values in one process-wide map keyed by cell address, with one mutex around
 * each access. Getters look up without inserting and fall back to a default; setters insert on
 * demand, and an entry goes away when its last value is cleared. The address is only a key and is
 * not dereferenced, so a cell's values must be forgotten before its address is used again.
 */
#include "grid/cells/cell_side_values.h"

#include "grid/cells/cell.h"

#include <mutex>
#include <unordered_map>

namespace grid {

namespace {

struct SideValues
{
    int32_t frame_stamp = kNoFrameStamp;
    as::Sprite* attached_sprite = nullptr;
    int32_t hp = 0;
    // Tells a stored hp of 0 from no hp at all.
    bool has_hp = false;
};

struct SideTable
{
    std::mutex mutex;
    std::unordered_map<const ICell*, SideValues> values;
};

SideTable& Table()
{
    // Built on the first call, which the language makes thread-safe; the map itself may be used
    // only with the mutex held.
    static SideTable table;
    return table;
}

// Drops the entry once it holds nothing, so that the table only has the cells that need it.
void EraseIfEmpty(std::unordered_map<const ICell*, SideValues>::iterator it)
{
    // The caller holds the mutex, and must not use its iterator afterwards.
    const SideValues& v = it->second;
    if (v.frame_stamp == kNoFrameStamp && v.attached_sprite == nullptr && !v.has_hp) {
        Table().values.erase(it);
    }
}

} // namespace

int32_t GetSideFrameStamp(const ICell* cell)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    const auto it = Table().values.find(cell);
    return it == Table().values.end() ? kNoFrameStamp : it->second.frame_stamp;
}

void SetSideFrameStamp(const ICell* cell, int32_t frame)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    // An existing entry keeps its other values.
    const auto it = Table().values.try_emplace(cell).first;
    it->second.frame_stamp = frame;
    EraseIfEmpty(it);
}

as::Sprite* GetSideAttachedSprite(const ICell* cell)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    const auto it = Table().values.find(cell);
    return it == Table().values.end() ? nullptr : it->second.attached_sprite;
}

bool IsSideAttachedSprite(const ICell* cell, const as::Sprite* sprite)
{
    if (cell == nullptr || sprite == nullptr) {
        return false;
    }
    // The getter takes the lock; holding it here as well would deadlock, as std::mutex is not
    // recursive.
    return GetSideAttachedSprite(cell) == sprite;
}

void SetSideAttachedSprite(const ICell* cell, as::Sprite* sprite)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    const auto it = Table().values.try_emplace(cell).first;
    it->second.attached_sprite = sprite;
    EraseIfEmpty(it);
}

int32_t GetSideHp(const ICell* cell)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    const auto it = Table().values.find(cell);
    return it == Table().values.end() ? 0 : it->second.hp;
}

void SetSideHp(const ICell* cell, int32_t hp)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    SideValues& values = Table().values[cell];
    values.hp = hp;
    values.has_hp = true;
}

void ForgetSideHp(const ICell* cell)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    const auto it = Table().values.find(cell);
    if (it == Table().values.end()) {
        return;
    }
    // GetSideHp does not look at has_hp, so the number must be reset for an entry that survives
    // through its sprite or stamp.
    it->second.hp = 0;
    it->second.has_hp = false;
    EraseIfEmpty(it);
}

void ForgetSideValues(const ICell* cell)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    Table().values.erase(cell);
}

std::size_t CountSideValues()
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    return Table().values.size();
}

} // namespace grid
