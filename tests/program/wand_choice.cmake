# The wand choice screen in the running game.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# With four wands a fifth one beside the player opens the choice screen at E; a click on the first
# wand's panel throws that wand out and the new one takes its slot, in the same frame the screen closes.
file(READ ${DATA_DIR}/entities/player.xml four)
string(REPLACE "<Base file=\"data/entities/items/wand_bomb.xml\" />\n    </Entity>"
    "<Base file=\"data/entities/items/wand_bomb.xml\" />\n    </Entity>\n    <Entity>\n      <Base file=\"data/entities/items/wand_bomb.xml\" />\n    </Entity>\n    <Entity>\n      <Base file=\"data/entities/items/wand_bomb.xml\" />\n    </Entity>"
    four "${four}")
file(WRITE ${WORK_DIR}/four_wands.xml "${four}")
# The start's items are only the fifth wand, lying where the player lands.
file(WRITE ${WORK_DIR}/fifth_wand.xml "<Entity name=\"start_items\">\n  <Entity>\n    <_Transform position.x=\"212\" position.y=\"-134\" />\n    <Base file=\"data/entities/items/wand_homing.xml\" />\n  </Entity>\n</Entity>\n")
scenario_run(swap_wand SEED 4242 ARGS -single_threaded_loading STEER wand_choice.lua
    FILES ${WORK_DIR}/four_wands.xml data/entities/player.xml ${WORK_DIR}/fifth_wand.xml data/entities/start_items.xml)
scenario_player(saved)
string(FIND "${saved}" "name=\"inventory_quick\"" quick_at)
string(FIND "${saved}" "name=\"inventory_full\"" full_at)
math(EXPR quick_length "${full_at} - ${quick_at}")
string(SUBSTRING "${saved}" ${quick_at} ${quick_length} quick)
string(REGEX MATCHALL "<AbilityComponent [^>]*sprite_file=\"data/entities/items/wand_[a-z]+.png\"" wands "${quick}")
list(TRANSFORM wands REPLACE ".*wand_([a-z]+).png\"" "\\1")
list(SORT wands)
if(NOT wands STREQUAL "bomb;bomb;bomb;homing")
    message(FATAL_ERROR "the new wand replaces the first one: ${wands}")
endif()
