// The readable names of listed pointees whose declarations here differ from how the list of value
// types names them, and a component, which is no value type however it names its own class.

#include "components/common/lua_value_union.h"
#include "components/sprites/particle_emitter_component.h"
#include "components/sprites/sprite_run_time_types.h"
#include "grid/cells/cell_data.h"
#include "grid/generation/biome_value_types.h"
#include "utils/any/value_type_info.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ListedValueTypeNames, PointeesAreNamedAsTheListGivesThemNotAsDeclaredHere)
{
    // A union, a class, a namespaced class and a record's derived class, each under its listed name.
    EXPECT_EQ(kuvo::ReadableTypeName<lua::ValueUnion>(), "struct lua::ValueUnion");
    EXPECT_EQ(kuvo::ReadableTypeName<ParticleEmitter_Animation*>(), "struct ParticleEmitter_Animation *");
    EXPECT_EQ(kuvo::ReadableTypeName<worldgen::BitmapNoise*>(), "class BitmapNoise *");
    EXPECT_EQ(kuvo::ReadableTypeName<grid::CellData*>(), "struct grid::CellData *");
    static_assert(!kuvo::IsReflectable<ParticleEmitterComponent>);
    static_assert(!kuvo::IsReflectable<ParticleEmitterComponent*>);
}

} // namespace
