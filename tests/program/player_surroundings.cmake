# The player and its surroundings in the running game, on the shipped world. Under the open sky of the
# hills' start the player's own light fades out (a copy of the shipped yard reports its alpha every half
# second). Once the light is out the player walks a second east onto the grassy slope and kicks there,
# stamping the grass at its feet: the screenshots while the kick is under way, before it lands, and a few
# frames after it landed (tests/program/steer/light_and_kick.lua).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/yard.xml yard)
string(REPLACE "<Entity name=\"yard\" tags=\"yard\">"
    "<Entity name=\"yard\" tags=\"yard\">\n  <LuaComponent script_source_file=\"data/scripts/scenario/light_report.lua\" execute_every_n_frame=\"30\" />"
    yard "${yard}")
if(NOT yard MATCHES "light_report")
    message(FATAL_ERROR "no yard entity to add the light report to")
endif()
file(WRITE ${WORK_DIR}/copies/yard.xml "${yard}")
scenario_run(light SEED 4242 FRAMES 1200 ARGS -single_threaded_loading STEER light_and_kick.lua
    FILES ${WORK_DIR}/copies/yard.xml data/entities/yard.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/light_report.lua data/scripts/scenario/light_report.lua)
scenario_expect_not_in_log("LUA Error")
string(REGEX MATCHALL "scenario player light [0-9.e-]+ frame [0-9]+" reports "${SCENARIO_LOG}")
list(LENGTH reports report_count)
scenario_expect_number("light reports" "${report_count}" GREATER 6)
list(GET reports 0 first)
list(GET reports -1 last)
string(REGEX REPLACE "scenario player light ([0-9.e-]+) frame.*" "\\1" first_alpha "${first}")
string(REGEX REPLACE "scenario player light ([0-9.e-]+) frame.*" "\\1" last_alpha "${last}")
message(STATUS "the player's light: ${first} .. ${last}")
# At 0.5 a second from 1 the light is out after two seconds of open sky (the steering waits up to five for
# it) and stays out through the walk and the kick; the first report comes early.
scenario_expect_number("the light's alpha at the first report" "${first_alpha}" GREATER 0.6)
scenario_expect_number("the light's alpha at the last report" "${last_alpha}" LESS 0.05)
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots shot_count)
scenario_expect_number("screenshots around the kick" "${shot_count}" EQUAL 2)
# The pictures' frames (the end of their names) lie on either side of the kick's landing, which the
# steering sees by the counter to melee it leaves on the kicker.
if(NOT SCENARIO_LOG MATCHES "steer: kick landed at frame ([0-9]+)")
    message(FATAL_ERROR "the steering saw no kick land")
endif()
set(landed ${CMAKE_MATCH_1})
set(frames)
foreach(shot IN LISTS shots)
    string(REGEX REPLACE ".*-0*([0-9]+)[.]png$" "\\1" frame "${shot}")
    list(APPEND frames ${frame})
endforeach()
list(SORT frames COMPARE NATURAL)
list(GET frames 0 before)
list(GET frames 1 after)
scenario_expect_number("the frame of the picture before the kick lands" "${before}" LESS ${landed})
scenario_expect_number("the frame of the picture after the kick landed" "${after}" GREATER ${landed})
