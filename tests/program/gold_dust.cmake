# Gold dust in the running game: the shipped hills sprinkle a patch of gold specks a few steps east of
# the start. A new player who walks east over it (until no more gold has come for a second of walking:
# steer/gold_dust_walk.lua) takes the specks into the wallet, one coin a speck; one who stays where it
# lands takes none.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(walk SEED 12345 FRAMES 1800 STEER gold_dust_walk.lua ARGS -single_threaded_loading)
scenario_player(player)
scenario_xml_value(money "${player}" WalletComponent money)
message(STATUS "gold dust: the walker picked up ${money}")
scenario_expect_number("the walker's gold after crossing the dust" "${money}" GREATER_EQUAL 5)

scenario_run(stay SEED 12345 FRAMES 300 ARGS -single_threaded_loading)
scenario_player(player)
scenario_xml_value(money "${player}" WalletComponent money)
scenario_expect_number("the gold of a player who never walks" "${money}" EQUAL 0)
