# A new player's first minutes on the shipped data, in a world no other run uses: the player stands still
# for a minute reading the keys and comes to no harm, walks east to the homing wand and the cards by
# the start, takes the wand and a card with E, equips the wand with the wheel, fires it at the dummies,
# kicks, saves and quits; the next start continues that game with the same player. The statistics and
# the saves are checked at each step; a screenshot is taken at each.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The run's own statistics file (the session's, plain XML).
function(run_stats out_var)
    file(GLOB run_files ${SCENARIO_DIR}/save_stats/sessions/*_stats.xml)
    list(SORT run_files)
    list(GET run_files -1 run_file)
    file(READ ${run_file} run)
    set(${out_var} "${run}" PARENT_SCOPE)
endfunction()

# Standing still: no harm, nothing counted.
scenario_run(minutes SEED 8210 FRAMES 3620 INPUT "3600: kd F2" "3601: ku F2")
scenario_player(player)
scenario_xml_value(hp "${player}" DamageModelComponent hp)
scenario_xml_value(max_hp "${player}" DamageModelComponent max_hp)
scenario_expect_number("the player's hp after a minute standing" "${hp}" EQUAL ${max_hp})
run_stats(run)
scenario_xml_value(shot "${run}" stats projectiles_shot)
scenario_expect_number("projectiles shot while standing" "${shot}" EQUAL 0)

# The same first start played on: east to the wand, E twice, the wheel, shots at the dummies, a kick.
scenario_run(minutes SEED 8210 FRAMES 1200
    INPUT "600: kd F2" "601: ku F2" "610: kd D" "628: ku D" "650: kd E" "651: ku E" "680: kd E" "681: ku E"
          "700: kd F2" "701: ku F2" "710: md 400 140 wheel_up" "711: mu 400 140 wheel_up" "730: mm 420 150"
          "760: md 420 150 left" "900: mu 420 150 left" "910: kd F2" "911: ku F2" "950: kd F" "952: ku F"
          "1000: kd F2" "1001: ku F2")
scenario_expect_not_in_log("Lua error")
scenario_player(player)
expect_in("${player}" "wand_homing.png" "the player's wands after E by the start")
run_stats(run)
scenario_xml_value(items "${run}" stats items)
scenario_expect_number("items picked up" "${items}" GREATER_EQUAL 2)
scenario_xml_value(shot "${run}" stats projectiles_shot)
scenario_expect_number("projectiles shot at the dummies" "${shot}" GREATER 0)
scenario_xml_value(kicks "${run}" stats kicks)
scenario_expect_number("kicks" "${kicks}" GREATER_EQUAL 1)
scenario_xml_value(dead "${run}" stats dead)
scenario_expect_number("the run's dead flag" "${dead}" EQUAL 0)
scenario_world_state(state)
scenario_xml_value(initialized "${state}" WorldStateComponent is_initialized)
scenario_expect_number("the saved world state's is_initialized" "${initialized}" EQUAL 1)

# The next start continues: the saved player, with the homing wand, in the saved world.
scenario_run(minutes AGAIN FRAMES 120 INPUT "100: kd F2" "101: ku F2")
scenario_expect_not_in_log("Loading player (new)")
scenario_player(player)
expect_in("${player}" "wand_homing.png" "the continued player's wands")
