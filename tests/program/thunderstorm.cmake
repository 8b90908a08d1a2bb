# The thunderstorm in the running game. The shipped storm hangs over the start, so the view there looks
# at the hills under it: within ten seconds lightning strikes down from the top of the view several
# times, and every blast goes off on the hills under the storm, in the stretch the view shows (x 10 to
# 410 around the start at 210), at the grass or in the ground (the surface lies near y -120), never in
# the sky. No strike fails to find its start.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/misc/thunderstorm.xml storm)
string(REPLACE "<config_explosion " "<config_explosion load_this_entity=\"data/entities/misc/strike_report.xml\" "
    storm "${storm}")
file(WRITE ${WORK_DIR}/thunderstorm.xml "${storm}")

scenario_run(storm SEED 12345 FRAMES 600 ARGS -single_threaded_loading
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/storm_hills.lua data/scripts/biomes/hills.lua
          ${WORK_DIR}/thunderstorm.xml data/entities/misc/thunderstorm.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/strike_report.xml data/entities/misc/strike_report.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/strike_made.lua data/scripts/scenario/strike_made.lua)
scenario_expect_not_in_log("Lua error" "LUA - " "Couldn't find lightning position")
string(REGEX MATCHALL "scenario strike at -?[0-9]+ -?[0-9]+" strikes "${SCENARIO_LOG}")
list(LENGTH strikes strike_count)
set(on_the_hills 0)
foreach(strike IN LISTS strikes)
    string(REGEX MATCH "at (-?[0-9]+) (-?[0-9]+)" _ "${strike}")
    # A forked bolt's branches (they fork no further) reach up to 165 px to the side (FORK_REACH in
    # thunderstorm.lua), so the storm forks only strikes at least that far inside its stretch (x -10 to
    # 430 under the storm at 210); these bounds leave 100 px beside that stretch for a bolt's wander.
    if(CMAKE_MATCH_1 GREATER_EQUAL -110 AND CMAKE_MATCH_1 LESS_EQUAL 530 AND CMAKE_MATCH_2 GREATER -200)
        math(EXPR on_the_hills "${on_the_hills} + 1")
    endif()
endforeach()
message(STATUS "thunderstorm: ${strike_count} blasts, ${on_the_hills} of them on the hills in view")
scenario_expect_number("the lightning blasts in ten seconds" "${strike_count}" GREATER_EQUAL 3)
scenario_expect_number("the blasts on the hills in view" "${on_the_hills}" EQUAL ${strike_count})
