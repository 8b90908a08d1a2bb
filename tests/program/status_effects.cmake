# Drinking and eating at the spring west of the shaft: the player, set down beside it, walks left into the
# shallow alcohol, crouches and drinks, then wades on to the fungi on the bank, stops beside the heap
# (a longer step climbs onto it, where crouching eats nothing) and eats. It is drunk (the drunk game effect
# on it, caused by the drink) and sees things (both drug amounts raised) when it quits.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(spring SEED 12345 FRAMES 420 ARGS -single_threaded_loading
    TUNABLES DESIGN_PLAYER_START_POS_X=-58
    INPUT "5: mm 10 121" "20: kd A" "36: ku A" "40: kd S" "200: ku S" "210: kd A" "226: ku A" "245: kd S"
          "400: ku S")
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
# and drinks. The healing liquid heals a tenth of the most hit points a second while it is drunk or
# stains, so the player has regained more than two of the three it lacked when it quits seven seconds in.
file(READ ${DATA_DIR}/entities/player.xml text)
string(REPLACE "hp=\"4\" max_hp=\"4\"" "hp=\"1\" max_hp=\"4\"" text "${text}")
if(NOT text MATCHES "hp=\"1\" max_hp=\"4\"")
    message(FATAL_ERROR "the player's hit points (4 of 4) were not found to lower")
endif()
file(WRITE ${WORK_DIR}/player_hurt.xml "${text}")
scenario_run(basin SEED 12345 FRAMES 420 ARGS -single_threaded_loading
    TUNABLES DESIGN_PLAYER_START_POS_X=-125
    FILES ${WORK_DIR}/player_hurt.xml data/entities/player.xml
    INPUT "5: mm 10 121" "20: kd S" "400: ku S")
scenario_player(player)
scenario_xml_value(hp "${player}" DamageModelComponent hp)
scenario_expect_number("the hurt player's hit points after the healing basin" "${hp}" GREATER 3)
