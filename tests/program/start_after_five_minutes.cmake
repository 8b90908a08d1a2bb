# Five minutes at the start, waiting out the shower with a short hop now and then, then a walk east:
# the shower has come, gone and soaked away, and what a fire boiled off it came down as rain too, so the
# camp, its pond and the yard hold no water the world was not made with, and the player walks from the
# start through the yard without swimming. The state of the camp's pit is printed.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# Played as two halves of two and a half minutes, the second continuing the first's saved world: one
# run of five minutes outlasts the time limit of a run on a loaded machine.
# A player who stands wholly still may be drowned where the rain pools over the start (seed 6021, at
# 198 s): this run waits as a player does, with a short hop every ten seconds.
set(waiting)
foreach(frame RANGE 600 8400 600)
    math(EXPR up "${frame} + 20")
    list(APPEND waiting "${frame}: kd W" "${up}: ku W")
endforeach()
scenario_run(five SEED 6021 FRAMES 9000 INPUT ${waiting})
scenario_expect_log("Finding player pos: ")
scenario_run(five AGAIN FRAMES 9000 INPUT ${waiting} "8980: kd F2" "8981: ku F2")
# The pit: x 50 to 76, its brim at y -104, flames rising a little above it.
scenario_saved_cells(fire fire 50 -130 77 -80)
scenario_saved_cells(oil oil 50 -130 77 -80)
message(STATUS "the pit after five minutes: ${fire} flames, ${oil} cells of oil")
# No rain left anywhere about the start, and no water beyond the pond's own (about 385 cells).
scenario_saved_cells(rain rain_water 0 -260 340 -60)
scenario_expect_number("rain water about the start" "${rain}" EQUAL 0)
scenario_saved_cells(pit_water water 50 -130 77 -80)
scenario_expect_number("water in the pit" "${pit_water}" EQUAL 0)
scenario_saved_cells(pond_water water 78 -140 160 -60)
scenario_expect_number("water in the pond" "${pond_water}" LESS 400)
scenario_saved_cells(yard_water water 190 -260 340 -60)
scenario_expect_number("water standing in the yard" "${yard_water}" LESS 40)

# Ten seconds of D from the start, flying a little now and then (W) as a player does over the dummies.
set(hops)
foreach(frame RANGE 60 560 100)
    math(EXPR up "${frame} + 30")
    list(APPEND hops "${frame}: kd W" "${up}: ku W")
endforeach()
scenario_run(five AGAIN FRAMES 680 INPUT "10: kd D" ${hops} "600: ku D" "650: kd F2" "651: ku F2")
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the player's x after ten seconds of D from 210" "${x}" GREATER 400)
scenario_xml_value(air "${player}" DamageModelComponent air_in_lungs)
scenario_xml_value(lungs "${player}" DamageModelComponent air_in_lungs_max)
# Out of the water: lungs all but full at the end of the walk (a rock or gravel of the practice yard's
# shelf, which gives way as the player passes, may cover the head for a moment).
math(EXPR most "${lungs} * 8 / 10")
scenario_expect_number("the air in the player's lungs" "${air}" GREATER ${most})
