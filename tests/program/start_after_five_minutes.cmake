# Five minutes at the start while the shower comes and goes: it has come, gone and soaked away, and
# no rain is left about the camp, its pond or the yard. The state of the camp's pit is printed.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# Played as two halves of two and a half minutes, the second continuing the first's saved world: one
# run of five minutes outlasts the time limit of a run on a loaded machine.
scenario_run(five SEED 6021 FRAMES 9000)
scenario_expect_log("Finding player pos: ")
scenario_run(five AGAIN FRAMES 9000 INPUT "8980: kd F2" "8981: ku F2")
# The pit: x 50 to 76, its brim at y -104, flames rising a little above it.
scenario_saved_cells(fire fire 50 -130 77 -80)
scenario_saved_cells(oil oil 50 -130 77 -80)
message(STATUS "the pit after five minutes: ${fire} flames, ${oil} cells of oil")
# No rain left anywhere about the start: the rain is a material of its own, which soaks away or boils
# into its own steam (printed), so it leaves no lasting water behind. The plain water about the start
# (the pond's, about 385 cells, and the flasks', which a creature or a falling crate may break) is
# printed, not checked: what breaks in five minutes differs from world to world.
scenario_saved_cells(rain rain_water 0 -260 340 -60)
scenario_expect_number("rain water about the start" "${rain}" EQUAL 0)
scenario_saved_cells(rain_steam rain_steam 0 -400 340 -60)
scenario_saved_cells(pond_water water 78 -140 160 -60)
scenario_saved_cells(yard_water water 190 -260 340 -60)
message(STATUS "after five minutes: ${rain_steam} cells of rain steam over the start; plain water: "
    "${pond_water} cells in the pond, ${yard_water} in the yard")
