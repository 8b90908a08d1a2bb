# Runs the layer check on a small tree with upward includes (one from a gameplay room, one each from
# the components and the shared helpers to a later gameplay tier), includes of another room's systems
# (one unlisted to a room below, one listed to a room above, beside a listed one to a room below that
# passes, and a listed one that no file makes), one include between siblings, one folder outside the
# table, a gameplay file outside the rooms and an unknown room, a game file that includes a game folder
# above its own (beside one that includes a folder below, which passes), a game file outside the game's
# folders and an unknown game folder, a rigid-body file at its folder's top and one that includes a
# rigid-body sub-folder above its own (beside one that includes a sub-folder below, which passes), and
# expects exactly those reported (and a failing exit).
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/data
    -P ${CMAKE_CURRENT_LIST_DIR}/include_layers.cmake
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with upward includes:\n${out}${err}")
endif()
string(REGEX MATCHALL "[^\n]*(includes \"|in no layer|gameplay room|not in the table|not included|belongs in a folder)[^\n]*"
    reported "${err}")
list(SORT reported)
set(expected
    "creatures/herd_system.h -> sprites/gone.h: listed in systems_includes_allowed.cmake but not included (drop the entry)"
    "source/component_framework/entity.h: includes \"grid/cells/material.h\" (ecs may not include grid)"
    "source/component_updators/creatures/herd_system.h: includes \"component_updators/sprites/sprite_layers.h\" (the creatures systems may include the sprites components, not its systems' files)"
    "source/component_updators/creatures/herd_system.h: includes \"game/application/world/game_world.h\" (gameplay may not include game)"
    "source/component_updators/loose_system.h: belongs in a gameplay room (a folder named after its area)"
    "source/component_updators/sprites/ghost_system.h: includes \"component_updators/creatures/herd_system.h\" (the sprites systems may not include the creatures systems)"
    "source/components/attic/old_component.h: room attic is not in the table in include_layers.cmake"
    "source/components/creatures/herd_component.h: includes \"gameplay_utils/queries/herd_queries.h\" (source/components may not include source/gameplay_utils)"
    "source/game/application/attic/old.h: game folder attic is not in the table in include_layers.cmake"
    "source/game/application/loose.h: belongs in a folder of source/game/application (the table in include_layers.cmake)"
    "source/game/application/world/game_world.h: includes \"game/application/session/death_match.h\" (the game's world may not include its session, which stands above it)"
    "source/gameplay_utils/queries/herd_queries.h: includes \"component_updators/creatures/herd_system.h\" (source/gameplay_utils may not include source/component_updators)"
    "source/grid/cells/material.h: includes \"components/creatures/thing.h\" (grid may not include gameplay)"
    "source/physics/loose.h: belongs in a folder of source/physics (the table in include_layers.cmake)"
    "source/physics/ray_casts/ray.h: includes \"physics/bridge/bridge.h\" (the rigid-body layer's ray_casts may not include its bridge, which stands above it)"
    "source/unplaced/loose.h: folder is in no layer (add it to the table in include_layers.cmake)")
if(NOT reported STREQUAL expected)
    list(JOIN reported "\n" got)
    message(FATAL_ERROR "reported:\n${got}\n\nfull output:\n${err}")
endif()
