# The hunting party of the cave below the start, in the running game: three cavefolk hunters walk its
# floor together. The player, set down on a ledge of the cave above their floor, watches them for ten
# seconds; each hunter walks off from where it stood, the three keep within a few body lengths of each
# other, and a picture (F2) shows them in view.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(party SEED 12345 FRAMES 2400 TUNABLES DESIGN_PLAYER_START_POS_X=330 DESIGN_PLAYER_START_POS_Y=60
    ARGS -single_threaded_loading STEER hunting_party.lua)
scenario_expect_not_in_log("Lua error" "LUA Error")
string(REGEX MATCH
    "party walked ([0-9]+) ([0-9]+) ([0-9]+), ([0-9]+) apart on average and at most ([0-9]+), pictured true"
    line "${SCENARIO_LOG}")
if(NOT line)
    message(FATAL_ERROR "no report of the party's walk with a picture in the log")
endif()
set(walks ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
set(spread ${CMAKE_MATCH_4})
set(widest ${CMAKE_MATCH_5})
foreach(walk IN LISTS walks)
    scenario_expect_number("a hunter's walk" "${walk}" GREATER 30)
endforeach()
# The floor they walk is some 120 pixels long: they keep to a stretch of it, even as they turn apart.
scenario_expect_number("the party's spread on average" "${spread}" LESS 60)
scenario_expect_number("the party's widest spread" "${widest}" LESS 110)
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("pictures of the party" "${count}" EQUAL 1)
