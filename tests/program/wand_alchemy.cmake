# Wand alchemy in the running game: the player starts over the healing basin west of the spring, takes the
# bomb wand with the key 2 and stands in the basin. The wand knows the healing liquid: it drinks the pool
# and its bomb card's 15 uses double, once; the saved wand is frozen with its card. Without the wand in
# hand (the bolt wand held) the pool stays and the card keeps its 15 uses. The world is one whose hills
# leave the basin open to the sky, as the spring's runs beside it: in others a hill rises well over it,
# and a start there climbs out onto the hill's top, over the basin buried under it.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

function(bomb_card_uses out_var)
    scenario_player(player)
    # The card's action part comes before its item part.
    string(FIND "${player}" "action_id=\"EMBER_BOMB\"" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the saved player carries no ember bomb card")
    endif()
    string(SUBSTRING "${player}" ${at} -1 card)
    string(REGEX MATCH "uses_remaining=\"([0-9-]+)\"" found "${card}")
    set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

scenario_run(dipped SEED 12345 ARGS -single_threaded_loading TUNABLES DESIGN_PLAYER_START_POS_X=-124
    STEER alchemy_dip.lua)
scenario_expect_not_in_log("Lua error")
bomb_card_uses(uses)
message(STATUS "wand alchemy: the dipped wand's bomb card has ${uses} uses")
scenario_expect_number("the dipped wand's bomb card uses" "${uses}" EQUAL 30)

scenario_run(held_bolt SEED 12345 ARGS -single_threaded_loading TUNABLES DESIGN_PLAYER_START_POS_X=-124
    STEER alchemy_stand.lua)
bomb_card_uses(uses)
scenario_expect_number("the bomb card's uses while the bolt wand is held" "${uses}" EQUAL 15)
