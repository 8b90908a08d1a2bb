# The levitation field in the running game: cast from the start up and to the left at the yard's crate
# beside the player, it catches the crate and carries it off along the aim, slowly at first, well above the
# ground where it stays after a plain bolt (the crate reports its height every half second). What else the
# ring takes in as it is cast, the player and the flasks west of the start among them, drifts off with it.
# The run keeps a picture (F2).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/props/yard_crate.xml crate)
string(REGEX REPLACE "</Entity>[ \n]*$"
    "  <LuaComponent script_source_file=\"data/scripts/scenario/crate_height.lua\" execute_every_n_frame=\"30\" />\n</Entity>\n"
    crate "${crate}")
file(WRITE ${WORK_DIR}/yard_crate.xml "${crate}")
# Each crate of that file reports, by its id, so that one set down elsewhere in the world is told apart.
file(WRITE ${WORK_DIR}/crate_height.lua
    "local id = GetUpdatedEntityID()\nlocal x, y = EntityGetTransform(id)\nprint(\"scenario crate \" .. id .. \" x \" .. math.floor(x) .. \" at \" .. math.floor(y) .. \" at frame \" .. GameGetFrameNum())\n")

foreach(card LEVITATION_FIELD LIGHT_BULLET)
    file(READ ${DATA_DIR}/entities/items/wand_bolt.xml wand)
    string(REGEX REPLACE "add_these_child_actions=\"[^\"]*\"" "add_these_child_actions=\"${card}\"" wand "${wand}")
    file(WRITE ${WORK_DIR}/wand_${card}.xml "${wand}")
    scenario_run(${card} SEED 4242 ARGS -single_threaded_loading STEER levitation_field.lua
        FILES ${WORK_DIR}/wand_${card}.xml data/entities/items/wand_bolt.xml
              ${WORK_DIR}/yard_crate.xml data/entities/props/yard_crate.xml
              ${WORK_DIR}/crate_height.lua data/scripts/scenario/crate_height.lua)
    scenario_expect_not_in_log("Lua error" "LUA Error")
    string(REGEX MATCHALL "scenario crate [0-9]+ x -?[0-9]+ at -?[0-9]+ at frame [0-9]+" reports "${SCENARIO_LOG}")
    # The crate beside the start (x 210) is the one whose first report lies nearest it.
    set(crate "")
    set(seen "")
    set(nearest 1000000)
    foreach(line IN LISTS reports)
        string(REGEX MATCH "crate ([0-9]+) x (-?[0-9]+) " _ "${line}")
        set(id ${CMAKE_MATCH_1})
        set(x ${CMAKE_MATCH_2})
        list(FIND seen ${id} known)
        if(known EQUAL -1)
            list(APPEND seen ${id})
            math(EXPR off "${x} - 210")
            string(REPLACE "-" "" off "${off}")
            if(off LESS nearest)
                set(nearest ${off})
                set(crate ${id})
            endif()
        endif()
    endforeach()
    scenario_expect_number("pixels from the start to the crate beside it" "${nearest}" LESS 100)
    set(heights "")
    foreach(line IN LISTS reports)
        if(line MATCHES "crate ${crate} x ")
            list(APPEND heights "${line}")
        endif()
    endforeach()
    message(STATUS "${card}: ${heights}")
    # The highest the crate came (the least y) after the cast, at the frame the steering saw the shot.
    if(NOT SCENARIO_LOG MATCHES "steer: cast at frame ([0-9]+)")
        message(FATAL_ERROR "the steering logged no cast")
    endif()
    set(cast ${CMAKE_MATCH_1})
    set(top_${card} 1000000)
    foreach(line IN LISTS heights)
        string(REGEX MATCH "at (-?[0-9]+) at frame ([0-9]+)" _ "${line}")
        if(CMAKE_MATCH_2 GREATER cast AND CMAKE_MATCH_1 LESS top_${card})
            set(top_${card} ${CMAKE_MATCH_1})
        endif()
    endforeach()
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shots count)
    scenario_expect_number("pictures of the ${card} cast" "${count}" EQUAL 1)
endforeach()
message(STATUS "levitation field: the crate rose to y ${top_LEVITATION_FIELD}, ${top_LIGHT_BULLET} after a bolt")
math(EXPR lifted "${top_LIGHT_BULLET} - ${top_LEVITATION_FIELD}")
scenario_expect_number("pixels the field lifted the crate" "${lifted}" GREATER 20)
