#include "grid/cells/material_ref.h"

#include "utils/logger/logger.h"

#include <cstdlib>
#include <mutex>

namespace grid {

CellData* gMaterialsByRef[kMaterialRefCount] = {};

namespace {

// Plain arrays and a constant-initialised mutex, so that materials destroyed during the program's exit
// (static ones) still find them.
std::mutex gRefMutex;
uint16_t gFreeRefs[kMaterialRefCount] = {};
uint32_t gFreeRefCount = 0;
// The next index never handed out.
uint32_t gNextRef = 1;

} // namespace

uint16_t MaterialRefSlot::Register(CellData* owner)
{
    std::lock_guard<std::mutex> lock(gRefMutex);
    // Another thread may have registered the material meanwhile.
    if (const uint16_t index = mIndex.load(std::memory_order_relaxed); index != 0) {
        return index;
    }
    uint32_t index = 0;
    if (gFreeRefCount > 0) {
        index = gFreeRefs[--gFreeRefCount];
    } else if (gNextRef < kMaterialRefCount) {
        index = gNextRef++;
    } else {
        // Every index is held by a live material: a cell given this one would show another.
        logger_error << "MaterialRefSlot: more than " << kMaterialRefCount - 1 << " materials in use\n";
        std::abort();
    }
    gMaterialsByRef[index] = owner;
    mIndex.store(static_cast<uint16_t>(index), std::memory_order_release);
    return static_cast<uint16_t>(index);
}

MaterialRefSlot::~MaterialRefSlot()
{
    const uint16_t index = mIndex.load(std::memory_order_relaxed);
    if (index == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(gRefMutex);
    gMaterialsByRef[index] = nullptr;
    gFreeRefs[gFreeRefCount++] = index;
}

} // namespace grid
