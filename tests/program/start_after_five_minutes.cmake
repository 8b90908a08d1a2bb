# Five minutes at the start while the shower comes and goes: it has come, gone and soaked away, and
# no rain is left about the camp, its pond or the yard, where no water stands. The camp's oil pit still
# burns: flames rise from it, or it holds its oil (the pit's burning for minutes is played in
# camp_pit.cmake).
# No acid lies on the walking ground under the practice yard's shelf (a flask that breaks up there
# spills into the shelf's trough).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# Played as two halves of two and a half minutes, the second continuing the first's saved world: one
# run of five minutes outlasts the time limit of a run on a loaded machine.
scenario_run(five SEED 6021 FRAMES 9000)
scenario_expect_log("Finding player pos: ")
scenario_run(five AGAIN FRAMES 9000 INPUT "8980: kd F2" "8981: ku F2")
# The shelf's floor is at y -181 to -175 over x 440 to 562; the ground under it, and a little to each side.
scenario_saved_cells(shelf_acid acid 440 -215 562 -175)
scenario_saved_cells(path_acid acid 400 -175 600 -60)
message(STATUS "acid after five minutes: ${shelf_acid} cells on the shelf, ${path_acid} under it")
scenario_expect_number("acid on the ground under the shelf" "${path_acid}" EQUAL 0)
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
# The yard dry to walk through, as the shower's run asks of it.
scenario_expect_number("water standing in the yard" "${yard_water}" LESS 40)

# The pit: x 50 to 76, its brim at y -104, flames rising a little above it; drawn with 177 cells of oil.
# Whether its drawn flames catch across the oil in the first seconds goes by the draws of the whole
# world; where they do not, the embers in the pit light it soon after. A pit that never caught keeps all
# but a few of its cells; one out with its oil burnt down went out early, and fails.
scenario_saved_cells(fire fire 50 -130 77 -80)
scenario_saved_cells(oil oil 50 -130 77 -80)
message(STATUS "the pit after five minutes: ${fire} flames, ${oil} cells of oil")
if(fire EQUAL 0)
    scenario_expect_number("the oil of a pit out after five minutes" "${oil}" GREATER_EQUAL 170)
endif()
