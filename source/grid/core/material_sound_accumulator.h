#pragma once
// MaterialSoundAccumulator: per-category sums of where cell activity happened this update (x * w, y * w,
// w), from which the material sounds derive one position and one loudness per kind. Every world object
// carries one; an update area clears its own at the start of each update.

#include <array>
#include <cstddef>
#include <cstdint>

namespace grid {

enum class MaterialSoundCategory : int32_t {
    Liquid,                // "LIQUID"
    LiquidDisplaced,       // "LIQUID_DISPLACED"
    LiquidDisplacedLittle, // "LIQUID_DISPLACED_LITTLE"
    Grain,                 // "GRAIN"
    Fire,                  // "FIRE"
    FireGas,               // "FIRE_GAS"
    Lava,                  // "LAVA"
    ChemicalReactionHiss,  // "CHEMICAL_REACTION_HISS"
    IceCracked,            // "ICE_CRACKED"
    SpinningFast,          // "SPINNING_FAST"
    Count
};

struct MaterialSoundSum
{
    float x = 0.0f;
    float y = 0.0f;
    float weight = 0.0f;
};

class MaterialSoundAccumulator
{
public:
    // Forced inline: the cell rules add a sum on every move, and a call there costs more than the sum.
    [[gnu::always_inline]] void Add(MaterialSoundCategory category, float x, float y, float weight)
    {
        MaterialSoundSum& sum = mSums[static_cast<std::size_t>(category)];
        sum.x += x * weight;
        sum.y += y * weight;
        sum.weight += weight;
    }
    void Clear() { mSums = {}; }
    const MaterialSoundSum& Get(MaterialSoundCategory category) const
    {
        return mSums[static_cast<std::size_t>(category)];
    }

private:
    std::array<MaterialSoundSum, static_cast<std::size_t>(MaterialSoundCategory::Count)> mSums{};
};

} // namespace grid
