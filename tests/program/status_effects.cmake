# Drinking and eating at the spring west of the shaft: the player, set down beside it, walks left into the
# shallow alcohol, crouches and drinks until it is drunk (when the drink within reach stops coming before
# that, it stands, walks to where most of the drink is left and crouches again), then wades on to the fungi on the bank a short
# step at a time, crouching after each, and stops beside the heap where a crouch eats (a longer step
# climbs onto it, where crouching eats nothing) and eats, stepping on west when the fungi within reach
# run out (steer/spring_drink_and_eat.lua, its drinking in steer/spring_drink.lua). It is drunk (the
# drunk game effect on it, caused by the drink) and sees things (both drug amounts raised) when it quits.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(spring SEED 12345 FRAMES 1800 ARGS -single_threaded_loading STEER spring_drink_and_eat.lua
    TUNABLES DESIGN_PLAYER_START_POS_X=-58
    FILES ${CMAKE_CURRENT_LIST_DIR}/steer/spring_drink.lua data/scripts/scenario/spring_drink.lua)
scenario_player(player)
scenario_xml_value(alcohol "${player}" DrugEffectComponent alcohol_amount)
scenario_xml_value(fungi "${player}" DrugEffectComponent hallucinogen_amount)
scenario_expect_number("the drunk player's alcohol" "${alcohol}" GREATER 0.1)
scenario_expect_number("the player's hallucinogen after the fungi" "${fungi}" GREATER 0.1)
scenario_xml_value(effect "${player}" GameEffectComponent effect)
if(NOT effect STREQUAL "DRUNK")
    message(FATAL_ERROR "the player carries the game effect ${effect}, not DRUNK")
endif()
scenario_xml_value(by_drink "${player}" GameEffectComponent caused_by_stains)
scenario_expect_number("the drunk effect comes from the drink" "${by_drink}" EQUAL 1)

# The healing basin farther west: a player down to a quarter of its hit points, set down in it, crouches
# and drinks until it has more than three (steer/spring_basin.lua). The healing liquid heals a tenth of
# the most hit points a second while it is drunk or stains, so the player regains more than two of the
# three it lacked within six and a half seconds of crouching (380 frames), and the save holds them.
file(READ ${DATA_DIR}/entities/player.xml text)
string(REPLACE "hp=\"4\" max_hp=\"4\"" "hp=\"1\" max_hp=\"4\"" text "${text}")
if(NOT text MATCHES "hp=\"1\" max_hp=\"4\"")
    message(FATAL_ERROR "the player's hit points (4 of 4) were not found to lower")
endif()
file(WRITE ${WORK_DIR}/player_hurt.xml "${text}")
scenario_run(basin SEED 12345 FRAMES 1800 ARGS -single_threaded_loading STEER spring_basin.lua
    TUNABLES DESIGN_PLAYER_START_POS_X=-125
    FILES ${WORK_DIR}/player_hurt.xml data/entities/player.xml)
if(NOT SCENARIO_LOG MATCHES "steer: crouching with [0-9.]+ hit points at frame ([0-9]+)")
    message(FATAL_ERROR "the steering logged no start of the crouch")
endif()
set(crouched_at ${CMAKE_MATCH_1})
if(NOT SCENARIO_LOG MATCHES "steer: healed to [0-9.]+ hit points at frame ([0-9]+)")
    message(FATAL_ERROR "the steering logged no healing past three hit points")
endif()
math(EXPR healing_frames "${CMAKE_MATCH_1} - ${crouched_at}")
scenario_expect_number("frames of crouching in the basin until more than three hit points" "${healing_frames}"
    LESS_EQUAL 380)
scenario_player(player)
scenario_xml_value(hp "${player}" DamageModelComponent hp)
scenario_expect_number("the hurt player's hit points after the healing basin" "${hp}" GREATER 3)
