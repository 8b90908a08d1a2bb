# A new player who stands still at the start for a minute of game time, reading the keys, comes to no
# harm: alive and at full health, with full lungs, in worlds whose hills lie below the start and in
# worlds (4, 31337) whose hills rise over it, where the player is put on the ground in the open above.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 12345 4 31337)
    scenario_run(stand_${seed} SEED ${seed} FRAMES 3660 INPUT "3600: kd F2" "3601: ku F2")
    scenario_expect_log("Finding player pos: ")
    scenario_player(player)
    scenario_xml_value(hp "${player}" DamageModelComponent hp)
    scenario_xml_value(max_hp "${player}" DamageModelComponent max_hp)
    scenario_expect_number("world ${seed}: the player's hp after a minute standing" "${hp}" EQUAL ${max_hp})
    scenario_xml_value(air "${player}" DamageModelComponent air_in_lungs)
    scenario_xml_value(lungs "${player}" DamageModelComponent air_in_lungs_max)
    scenario_expect_number("world ${seed}: the air in the player's lungs" "${air}" EQUAL ${lungs})
    scenario_stats(stats)
    scenario_xml_value(dead "${stats}" session dead)
    scenario_expect_number("world ${seed}: the session's dead flag" "${dead}" EQUAL 0)
endforeach()
