# The player and its surroundings in the running game, on the shipped world. Under the open sky of the
# hills' start the player's own light fades out (a copy of the shipped yard reports its alpha every half
# second). The player walks a second east onto the grassy slope and kicks there, stamping the grass at
# its feet, which sways: the screenshots just before the kick lands (frame 317) and three frames after it
# (frame 321) show the plants turned.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/yard.xml yard)
string(REPLACE "<Entity name=\"yard\" tags=\"yard\">"
    "<Entity name=\"yard\" tags=\"yard\">\n  <LuaComponent script_source_file=\"data/scripts/scenario/light_report.lua\" execute_every_n_frame=\"30\" />"
    yard "${yard}")
if(NOT yard MATCHES "light_report")
    message(FATAL_ERROR "no yard entity to add the light report to")
endif()
file(WRITE ${WORK_DIR}/copies/yard.xml "${yard}")
scenario_run(light SEED 4242 FRAMES 360 ARGS -single_threaded_loading
    INPUT "200: kd D" "260: ku D" "300: kd F" "302: ku F" "317: kd F2" "318: ku F2" "321: kd F2" "322: ku F2"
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
# At 0.5 a second from 1 the light is out after two seconds of open sky; the first report comes early.
scenario_expect_number("the light's alpha at the first report" "${first_alpha}" GREATER 0.6)
scenario_expect_number("the light's alpha after five seconds" "${last_alpha}" LESS 0.05)
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots shot_count)
scenario_expect_number("screenshots around the kick" "${shot_count}" EQUAL 2)
