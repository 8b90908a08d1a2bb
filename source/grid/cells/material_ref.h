#pragma once
// A cell's material in two bytes instead of an eight-byte pointer: an index into one process-wide table
// of the materials that cells use. A material takes its index the first time a cell is given it and
// gives it back when it is destroyed, so a registry loaded again, or a material a test keeps on its
// stack, never runs the table out. Index 0 is no material.

#include <atomic>
#include <cstdint>

namespace grid {

class CellData;

constexpr uint32_t kMaterialRefCount = 1u << 16;

// The table itself: written under a lock when a material takes or gives back its index, read freely
// (a cell only ever holds the index of a live material).
extern CellData* gMaterialsByRef[kMaterialRefCount];

// The index a material holds in the table, kept inside the material. A copy of a material is another
// material: it takes an index of its own, so copying keeps the copy's.
class MaterialRefSlot
{
public:
    MaterialRefSlot() = default;
    MaterialRefSlot(const MaterialRefSlot& /*other*/) {}
    MaterialRefSlot& operator=(const MaterialRefSlot& /*other*/) { return *this; }
    ~MaterialRefSlot();

    // The material's index, registering `owner` (the material this slot is in) on first use.
    uint16_t IndexFor(CellData* owner)
    {
        const uint16_t index = mIndex.load(std::memory_order_acquire);
        return index != 0 ? index : Register(owner);
    }

private:
    uint16_t Register(CellData* owner);
    std::atomic<uint16_t> mIndex{0};
};

// The material of a cell: behaves as a CellData* (null for none) and is assigned one.
class MaterialRef
{
public:
    MaterialRef() = default;
    explicit MaterialRef(CellData* material) { *this = material; }
    MaterialRef& operator=(CellData* material);

    CellData* Get() const { return gMaterialsByRef[mIndex]; }
    operator CellData*() const { return Get(); }
    CellData* operator->() const { return Get(); }

private:
    uint16_t mIndex = 0;
};

} // namespace grid
