# Gold dust in the running game: the shipped hills lay a drift of gold a few steps east of the start. A
# new player who walks east over it (until no more gold has come for a second of walking:
# steer/gold_dust_walk.lua) takes the grains into the wallet, one coin a grain, and holds the price of
# the shop's flask, its cheapest good, in any world, and the session's statistics record that gold; one
# who stays where it lands takes none.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/items/shop_potion.xml shop_flask)
if(NOT shop_flask MATCHES "cost=\"([0-9]+)\"")
    message(FATAL_ERROR "no price in the shop's flask")
endif()
set(flask_price ${CMAKE_MATCH_1})

foreach(seed 12345 777)
    scenario_run(walk${seed} SEED ${seed} FRAMES 1800 STEER gold_dust_walk.lua ARGS -single_threaded_loading)
    scenario_player(player)
    scenario_xml_value(money "${player}" WalletComponent money)
    message(STATUS "gold dust: the walker in world ${seed} picked up ${money}")
    scenario_expect_number("the walker's gold after crossing the dust in world ${seed}" "${money}"
                           GREATER_EQUAL ${flask_price})
    # The session's run, written as the game quits, records the gold the walker holds.
    file(GLOB runs ${SCENARIO_DIR}/save_stats/sessions/*_stats.xml)
    file(RELATIVE_PATH run_file ${SCENARIO_DIR} ${runs})
    scenario_save_xml(run plain ${run_file})
    scenario_xml_value(run_gold "${run}" stats gold)
    scenario_expect_number("the session's gold in world ${seed}" "${run_gold}" EQUAL ${money})
endforeach()

scenario_run(stay SEED 12345 FRAMES 300 ARGS -single_threaded_loading)
scenario_player(player)
scenario_xml_value(money "${player}" WalletComponent money)
scenario_expect_number("the gold of a player who never walks" "${money}" EQUAL 0)
