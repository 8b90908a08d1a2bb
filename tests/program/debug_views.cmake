# The developer's views and tools of debug mode in the running game, with the developer keys on. F5
# switches debug mode on and F6 opens the view settings, whose check boxes switch on the rigid-body
# shapes and boxes, the cell counts per update area, the biomes' height line, the developer keys (F7 ...) and dragging bodies
# with the mouse. F7's developer menu marks the mouse's place (DEBUG_GetMouseWorld, DEBUG_MARK) and drops a
# crate on the player. The left button then drags the crate up into the air; switching the entity
# markers on writes the entity list, where the dragged crate stands well above the one of the same run
# without dragging. F2 saves a screenshot of the views. With the world generator's wang map written
# (DEBUG_WANG), its check box lays the map over the world, and the game still ends cleanly.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# Internal pixels (1280 × 720): the view settings' check boxes stand at x 1145, one row every 30 pixels.
function(view_setting_click out_var frame y)
    math(EXPR down "${frame} + 1")
    math(EXPR up "${frame} + 2")
    set(${out_var} "${frame}: mm 1145 ${y}" "${down}: md 1145 ${y} left" "${up}: mu 1145 ${y} left" PARENT_SCOPE)
endfunction()
view_setting_click(shapes 52 44)
view_setting_click(boxes 55 74)
view_setting_click(counts 58 614)
view_setting_click(keys 61 314)
view_setting_click(pick 64 254)
view_setting_click(biome_height 67 584)
view_setting_click(entities 186 344)

# The crate dropped on the player stands at about (736, 324) at frame 141, on the player; the drag
# takes it up to (736, 124) and holds it there (the view leans towards the mouse and carries it east too).
set(drag "141: mm 736 324" "142: md 736 324 left")
foreach(i RANGE 1 10)
    math(EXPR f "142 + 2 * ${i}")
    math(EXPR y "324 - 20 * ${i}")
    list(APPEND drag "${f}: mm 736 ${y}")
endforeach()

set(start DESIGN_PLAYER_START_POS_X=-700)
set(files ${CMAKE_CURRENT_LIST_DIR}/data/debug_keys_tunables.xml data/magic_numbers_disable_debug.xml
    ${CMAKE_CURRENT_LIST_DIR}/../../debug_keys.txt debug_keys.txt ${DATA_DIR}/../config.xml config.xml)
# The menu again: its row above drops a crate on the player (the hills' crates lie on the ground, and one
# whose place was in view when its chunk was made waits until the view has left it).
set(menu "80: kd F7" "81: ku F7" "90: mm 290 291" "91: md 290 291 left" "92: mu 290 291 left"
    "100: kd F7" "101: ku F7" "110: mm 290 271" "111: md 290 271 left" "112: mu 290 271 left")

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

macro(views_run name)
    scenario_run(${name} SEED 4242 FRAMES 200 ARGS -single_threaded_loading FILES ${files} TUNABLES ${start}
        INPUT "40: kd F5" "41: ku F5" "50: kd F6" "51: ku F6" ${shapes} ${boxes} ${counts} ${keys} ${ARGN}
              ${biome_height}
              "70: kd F6" "71: ku F6" ${menu} ${drag} "180: kd F6" "181: ku F6" ${entities} "192: kd F6"
              "193: ku F6" "195: kd F2" "196: ku F2")
endmacro()

views_run(no_dragging)
crate_at(resting_x resting_y)

views_run(dragging ${pick})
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
set(wang_box "60: mm 1145 644" "61: md 1145 644 left" "62: mu 1145 644 left")
scenario_run(wang_map SEED 4242 FRAMES 120 ARGS -single_threaded_loading FILES ${files}
    TUNABLES ${start} DEBUG_WANG=1
    INPUT "40: kd F5" "41: ku F5" "50: kd F6" "51: ku F6" ${wang_box} "70: kd F6" "71: ku F6" "100: kd F2" "101: ku F2")
if(NOT EXISTS ${SCENARIO_DIR}/temptemp/_biomes_all_wang2.png)
    message(FATAL_ERROR "the world generator wrote no wang map")
endif()
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
if(NOT shots)
    message(FATAL_ERROR "F2 saved no screenshot of the wang map")
endif()
