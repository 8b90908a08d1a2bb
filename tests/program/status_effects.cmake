# Drinking and eating at the spring west of the shaft: the player, set down beside it, walks left into the
# shallow alcohol, crouches and drinks, then wades on to the fungi on the bank and eats. It is drunk (the drunk game effect
# on it, caused by the drink) and sees things (both drug amounts raised) when it quits.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(spring SEED 12345 FRAMES 420 ARGS -single_threaded_loading
    TUNABLES DESIGN_PLAYER_START_POS_X=-58
    INPUT "5: mm 10 121" "20: kd A" "36: ku A" "40: kd S" "200: ku S" "210: kd A" "240: ku A" "245: kd S"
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
