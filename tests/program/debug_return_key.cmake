# The developer's return key in the running game, with the developer keys on (F5 switches debug mode on,
# F6's check box the developer keys). The player walks east to the homing wand by the start and picks it
# up; the first press of return takes the player out of the world, the second brings the same player
# back where the mouse points, west of where it stood: the quit saves it with the picked-up wand, and
# its life count is what it was (the toggle's death took the life that the toggle gave). A run without
# the presses leaves the player by the wand.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(files ${CMAKE_CURRENT_LIST_DIR}/data/debug_keys_tunables.xml data/magic_numbers_disable_debug.xml
    ${CMAKE_CURRENT_LIST_DIR}/../../debug_keys.txt debug_keys.txt ${DATA_DIR}/../config.xml config.xml
    ${CMAKE_CURRENT_LIST_DIR}/steer/debug_keys.lua data/scripts/scenario/debug_keys.lua
    ${CMAKE_CURRENT_LIST_DIR}/steer/debug_return_key.lua data/scripts/scenario/debug_return_key.lua)
# The steering switches the developer keys on in the view settings (their check box where the interface
# puts it in internal pixels, 1280 x 720), walks to the wand and presses E until the player carries it.

function(saved_player_x out_var)
    scenario_player(saved)
    scenario_xml_value(x "${saved}" _Transform position.x)
    string(REGEX REPLACE "\\..*" "" xi "${x}")
    set(${out_var} ${xi} PARENT_SCOPE)
endfunction()

scenario_run(stays SEED 4242 FRAMES 1500 ARGS -single_threaded_loading FILES ${files}
    STEER debug_return_key_stays.lua)
saved_player_x(stayed_x)

# Return once the wand is carried; once the player is gone, the mouse to (200, 300) and return again.
scenario_run(toggled SEED 4242 FRAMES 1500 ARGS -single_threaded_loading FILES ${files}
    STEER debug_return_key.lua)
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
