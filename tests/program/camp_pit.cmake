# The camp's oil pit, once its drawn flames have caught, burns on for minutes (its oil burns slowly):
# five minutes of a world whose pit catches leave flames rising from it and oil still to burn. Where a
# pit never caught, the five minutes at the start (start_after_five_minutes.cmake) ask that it keeps
# its oil.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# Two halves of two and a half minutes, the second continuing the first's saved world, as the five
# minutes at the start are played.
scenario_run(pit SEED 777 FRAMES 9000)
scenario_expect_log("Finding player pos: ")
scenario_run(pit AGAIN FRAMES 9000 INPUT "8980: kd F2" "8981: ku F2")
# The pit: x 50 to 76, its brim at y -104, flames rising a little above it; drawn with 177 cells of oil.
scenario_saved_cells(fire fire 50 -130 77 -80)
scenario_saved_cells(oil oil 50 -130 77 -80)
message(STATUS "the pit after five minutes: ${fire} flames, ${oil} cells of oil")
scenario_expect_number("flames over the pit after five minutes" "${fire}" GREATER 0)
scenario_expect_number("oil left in the pit after five minutes" "${oil}" GREATER 0)
