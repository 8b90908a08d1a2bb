# A drunk player's shots stray. The player, set down by the spring west of the shaft, fires ten bolts of
# its starting wand up into the open air, drinks at the spring until it is drunk, and fires ten more the
# same way (steer/drunk_shots.lua). Each bolt's flight as it leaves is held against the player's aim: the
# sober ones keep to the bolt's own spread (0.02 radians, with a little for the aim's sway), while the
# drunk ones also turn by up to 0.08 pi (0.25 radians) either way, so that some stray far wider.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(drunk SEED 12345 FRAMES 3600 ARGS -single_threaded_loading STEER drunk_shots.lua
    TUNABLES DESIGN_PLAYER_START_POS_X=-58
    FILES ${CMAKE_CURRENT_LIST_DIR}/steer/spring_drink.lua data/scripts/scenario/spring_drink.lua)

foreach(kind sober drunk)
    string(REGEX MATCHALL "steer: a ${kind} shot strays [0-9.]+" lines "${SCENARIO_LOG}")
    list(LENGTH lines count)
    scenario_expect_number("${kind} bolts measured" "${count}" EQUAL 10)
    set(widest 0)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE ".* strays " "" stray "${line}")
        if(stray GREATER widest)
            set(widest ${stray})
        endif()
    endforeach()
    set(widest_${kind} ${widest})
endforeach()
scenario_expect_number("the widest stray of a sober bolt" "${widest_sober}" LESS 0.03)
scenario_expect_number("the widest stray of a drunk bolt" "${widest_drunk}" GREATER 0.1)
scenario_expect_number("the widest stray of a drunk bolt" "${widest_drunk}" LESS 0.3)
