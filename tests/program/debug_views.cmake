# The developer's views and tools of debug mode in the running game, with the developer keys on. F5
# switches debug mode on and F6 opens the view settings, whose check boxes switch on the rigid-body
# shapes and boxes, the cell counts per update area, the biomes' height line, the developer keys (F7 ...) and dragging bodies
# with the mouse. F7's developer menu marks the mouse's place (DEBUG_GetMouseWorld, DEBUG_MARK) and drops a
# crate on the player. The left button then drags the crate up into the air; switching the entity
# markers on writes the entity list, where the dragged crate stands well above the one of the same run
# without dragging. F2 saves a screenshot of the views. With the world generator's wang map written
# (DEBUG_WANG), its check box lays the map over the world, and the game still ends cleanly.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The steering clicks the view settings' check boxes and the developer menu's rows where the interface
# puts them (internal pixels, 1280 x 720), and drags the dropped crate once it rests, by its place in the
# world.
set(start DESIGN_PLAYER_START_POS_X=-700)
set(files ${CMAKE_CURRENT_LIST_DIR}/data/debug_keys_tunables.xml data/magic_numbers_disable_debug.xml
    ${CMAKE_CURRENT_LIST_DIR}/../../debug_keys.txt debug_keys.txt ${DATA_DIR}/../config.xml config.xml
    ${CMAKE_CURRENT_LIST_DIR}/steer/debug_keys.lua data/scripts/scenario/debug_keys.lua
    ${CMAKE_CURRENT_LIST_DIR}/steer/debug_views.lua data/scripts/scenario/debug_views.lua)
# The menu's second row drops a crate on the player (the hills' crates lie on the ground, and one whose
# place was in view when its chunk was made waits until the view has left it).

# The crate's place in the entity list of the last run, whole pixels.
function(crate_at out_x out_y)
    file(STRINGS ${SCENARIO_DIR}/temptemp/entities.txt lines REGEX "crate[.]xml")
    list(LENGTH lines count)
    if(count EQUAL 0)
        message(FATAL_ERROR "the entity list names no crate")
    endif()
    list(GET lines 0 line)
    if(NOT line MATCHES "^[0-9]+: (-?[0-9.e+-]+), (-?[0-9.e+-]+) - ")
        message(FATAL_ERROR "an entity list line reads: ${line}")
    endif()
    set(x_text ${CMAKE_MATCH_1})
    set(y_text ${CMAKE_MATCH_2})
    string(REGEX REPLACE "\\..*" "" x "${x_text}")
    string(REGEX REPLACE "\\..*" "" y "${y_text}")
    set(${out_x} ${x} PARENT_SCOPE)
    set(${out_y} ${y} PARENT_SCOPE)
endfunction()

macro(views_run name script)
    scenario_run(${name} SEED 4242 FRAMES 1500 ARGS -single_threaded_loading FILES ${files} TUNABLES ${start}
        STEER ${script})
endmacro()

views_run(no_dragging debug_views_resting.lua)
crate_at(resting_x resting_y)

views_run(dragging debug_views.lua)
crate_at(dragged_x dragged_y)
scenario_expect_log("LUA: Developer functions: marked ")
file(STRINGS ${SCENARIO_DIR}/temptemp/entities.txt players REGEX "player[.]xml")
if(NOT players)
    message(FATAL_ERROR "the entity list names no player")
endif()
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
if(NOT shots)
    message(FATAL_ERROR "F2 saved no screenshot of the views")
endif()
# The dragged crate hangs at the mouse, well away from where it fell in the run without dragging.
math(EXPR moved "(${dragged_x} - ${resting_x}) * (${dragged_x} - ${resting_x}) + (${dragged_y} - ${resting_y}) * (${dragged_y} - ${resting_y})")
scenario_expect_number("squared pixels the dragged crate stands from the fallen one" "${moved}" GREATER 1600)
math(EXPR lifted "${resting_y} - ${dragged_y}")
scenario_expect_number("pixels the dragged crate stands above the fallen one" "${lifted}" GREATER 10)

# The wang map over the world: the image the world generator wrote is shown, and released at the end.
scenario_run(wang_map SEED 4242 FRAMES 1500 ARGS -single_threaded_loading FILES ${files}
    TUNABLES ${start} DEBUG_WANG=1 STEER debug_views_wang.lua)
if(NOT EXISTS ${SCENARIO_DIR}/temptemp/_biomes_all_wang2.png)
    message(FATAL_ERROR "the world generator wrote no wang map")
endif()
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
if(NOT shots)
    message(FATAL_ERROR "F2 saved no screenshot of the wang map")
endif()
