# The player in the running game. A new player that starts in the sky is searched a place on the ground
# for once and is saved standing there. A crate that the hills' script places is made when its chunk is
# made; left 1,500 px behind it is put aside, and it is made again when the player comes back.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(sky SEED 12345 FRAMES 300 ARGS -single_threaded_loading
    TUNABLES DESIGN_PLAYER_START_POS_Y=-400)
string(REGEX MATCHALL "Finding player pos: " searches "${SCENARIO_LOG}")
list(LENGTH searches search_count)
scenario_expect_number("the searches for the player's place" "${search_count}" EQUAL 1)
scenario_player(player)
scenario_xml_value(on_ground "${player}" CharacterDataComponent is_on_ground)
scenario_expect_number("the placed player's is_on_ground" "${on_ground}" EQUAL 1)
scenario_xml_value(y "${player}" _Transform position.y)
scenario_expect_number("the placed player's y" "${y}" GREATER -300)

# A swift player (the shipped one with the speeds of a test) flies east over the hills until the crate
# lies 1,500 px behind, and back until it is made again (tests/program/steer/crate_trip.lua), hopping
# where it stalls, as over the yard's barrels under the gantry: bodies are ground, and a run east without
# a hop stood against them at x 292 for good, too near for the crate to be put aside.
file(READ ${DATA_DIR}/entities/player.xml swift)
string(REPLACE "run_velocity=\"60\" velocity_min_x=\"-57\" velocity_max_x=\"57\" velocity_min_y=\"-100\""
    "run_velocity=\"600\" velocity_min_x=\"-600\" velocity_max_x=\"600\" velocity_min_y=\"-200\"" swift "${swift}")
string(REPLACE "fly_velocity_x=\"52\"" "fly_velocity_x=\"600\"" swift "${swift}")
string(REPLACE "fly_time_max=\"1.5\"" "fly_time_max=\"1000\"" swift "${swift}")
file(WRITE ${WORK_DIR}/swift_player.xml "${swift}")
scenario_run(crate SEED 12345 FRAMES 1500 ARGS -single_threaded_loading
    FILES ${WORK_DIR}/swift_player.xml data/entities/player.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/one_crate_hills.lua data/scripts/biomes/hills.lua
          ${CMAKE_CURRENT_LIST_DIR}/data/crate_reporting.xml data/entities/props/crate.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/crate_report.lua data/scripts/scenario/crate_report.lua
    STEER crate_trip.lua)
scenario_expect_log("scenario crate made" "Finding player pos: ")
# The crate is there once the player stands placed, and once more after the trip.
string(FIND "${SCENARIO_LOG}" "Finding player pos: " placed)
string(SUBSTRING "${SCENARIO_LOG}" ${placed} -1 after_placing)
string(REGEX MATCHALL "scenario crate made" made "${after_placing}")
list(LENGTH made made_count)
scenario_expect_number("the crates made after the player was placed" "${made_count}" EQUAL 2)
scenario_player(swift_player)
scenario_xml_value(x "${swift_player}" _Transform position.x)
message(STATUS "swift player back at ${x}")
