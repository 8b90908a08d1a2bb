# The developer's return key in the running game, with the developer keys on (F5 switches debug mode on,
# F6's check box the developer keys). The player walks east to the homing wand by the start and picks it
# up; the first press of return takes the player out of the world, the second brings the same player
# back where the mouse points, west of where it stood: the quit saves it with the picked-up wand, and
# its life count is what it was (the toggle's death took the life that the toggle gave). A run without
# the presses leaves the player by the wand.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(files ${CMAKE_CURRENT_LIST_DIR}/data/debug_keys_tunables.xml data/magic_numbers_disable_debug.xml
    ${CMAKE_CURRENT_LIST_DIR}/../../debug_keys.txt debug_keys.txt ${DATA_DIR}/../config.xml config.xml)
# Internal pixels (1280 x 720): the view settings' check box of the developer keys, then the walk to the
# wand and E.
set(keys_on "40: kd F5" "41: ku F5" "50: kd F6" "51: ku F6" "61: mm 1145 314" "62: md 1145 314 left"
    "63: mu 1145 314 left" "70: kd F6" "71: ku F6")
set(pick "80: kd D" "98: ku D" "120: kd E" "121: ku E")

function(saved_player_x out_var)
    scenario_player(saved)
    scenario_xml_value(x "${saved}" _Transform position.x)
    string(REGEX REPLACE "\\..*" "" xi "${x}")
    set(${out_var} ${xi} PARENT_SCOPE)
endfunction()

scenario_run(stays SEED 4242 FRAMES 260 ARGS -single_threaded_loading FILES ${files} INPUT ${keys_on} ${pick})
saved_player_x(stayed_x)

scenario_run(toggled SEED 4242 FRAMES 260 ARGS -single_threaded_loading FILES ${files}
    INPUT ${keys_on} ${pick} "150: kd Return" "151: ku Return" "180: mm 200 300" "200: kd Return"
          "201: ku Return" "250: kd F2" "251: ku F2")
string(REGEX MATCHALL "return pressed\n" presses "${SCENARIO_LOG}")
list(LENGTH presses press_count)
scenario_expect_number("presses of return logged" "${press_count}" EQUAL 2)
string(REGEX MATCHALL "Loading player \\(new\\)" new_players "${SCENARIO_LOG}")
list(LENGTH new_players new_count)
scenario_expect_number("new players made (the start's only)" "${new_count}" EQUAL 1)
scenario_expect_not_in_log("did not read back whole")
scenario_player(player)
expect_in("${player}" "wand_homing.png" "the player brought back")
saved_player_x(back_x)
math(EXPR west "${stayed_x} - ${back_x}")
scenario_expect_number("pixels the player came back west of where it stays without the presses" "${west}"
    GREATER 60)
scenario_world_state(state)
scenario_xml_value(lives "${state}" PlayerStatsComponent lives)
scenario_expect_number("lives after the toggle" "${lives}" EQUAL 1)
