# The fog of war in the running game. A new player walks left to the shaft, drops into the caverns and
# walks on east through them until it is 200 px east of the shaft, then quits: the saved world map has
# the blocks along its way opened and the far ones still hidden. A restart that only stands still keeps
# what was opened.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The fog bytes of the last run's saved world map at the positions (x y pairs), as a list, read by the
# checker built beside the scenario tool.
get_filename_component(tools_dir ${SCENARIO_TOOL} DIRECTORY)
set(WORLD_SIM_CHECKER ${tools_dir}/world_sim_checker)
function(scenario_fog out_var)
    set(file ${SCENARIO_DIR}/save00/world/world_sim.bin)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "the run left no world map")
    endif()
    execute_process(COMMAND ${WORLD_SIM_CHECKER} ${file} ${ARGN} WORKING_DIRECTORY ${WORK_DIR}/tool
                    RESULT_VARIABLE rc OUTPUT_VARIABLE bytes ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the world map does not read: ${err}")
    endif()
    # The game's reader logs on standard output too: only the lines that are numbers are bytes.
    string(REPLACE "\n" ";" lines "${bytes}")
    list(FILTER lines INCLUDE REGEX "^[0-9]+$")
    list(LENGTH lines count)
    list(LENGTH ARGN positions)
    math(EXPR positions "${positions} / 2")
    if(NOT count EQUAL positions)
        message(FATAL_ERROR "the checker gave ${count} bytes for ${positions} positions: ${bytes}")
    endif()
    set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# The start, the shaft's top and bottom; then two places no one went near.
set(path 210 -130  26 -130  26 30)
set(far 3000 3000  -3000 1500)

# The caverns' creatures may meet the walker (a cave brute killed it once): this run's player is
# sturdy enough to walk on.
file(MAKE_DIRECTORY ${WORK_DIR})
file(READ ${DATA_DIR}/entities/player.xml player)
string(REPLACE "hp=\"4\" max_hp=\"4\"" "hp=\"400\" max_hp=\"400\"" player "${player}")
if(NOT player MATCHES "hp=\"400\"")
    message(FATAL_ERROR "the player's hit points were not found")
endif()
file(WRITE ${WORK_DIR}/sturdy_player.xml "${player}")

# The crate by the start lies in the way west, tilted against the player: the walker hops where it
# stalls, over it and over what stands in the caverns (tests/program/steer/fog_walk.lua).
scenario_run(walk SEED 12345 FRAMES 3600 STEER fog_walk.lua
    FILES ${WORK_DIR}/sturdy_player.xml data/entities/player.xml)
scenario_expect_log("player saved to: ??SAV/player.vadiriruv\n")
scenario_expect_not_in_log("Assert failed")
scenario_player(player)
scenario_xml_value(px "${player}" _Transform position.x)
scenario_xml_value(py "${player}" _Transform position.y)
scenario_expect_number("the player's depth in the caverns" "${py}" GREATER 0)
scenario_fog(opened ${path} ${px} ${py})
foreach(byte IN LISTS opened)
    scenario_expect_number("a block along the way" "${byte}" LESS 128)
endforeach()
scenario_fog(hidden ${far})
foreach(byte IN LISTS hidden)
    scenario_expect_number("a block far away" "${byte}" EQUAL 255)
endforeach()

scenario_run(walk AGAIN FRAMES 120)
scenario_fog(kept ${path})
foreach(byte IN LISTS kept)
    scenario_expect_number("a block opened before the restart" "${byte}" LESS 128)
endforeach()
scenario_fog(still_hidden ${far})
foreach(byte IN LISTS still_hidden)
    scenario_expect_number("a far block after the restart" "${byte}" EQUAL 255)
endforeach()
