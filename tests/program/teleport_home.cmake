# The teleport home from the relic's ruins in the running game. The near end opens on a floor of the ruins'
# chunk that holds the relic once a player comes near; what marks its place says where it lies. A player set
# down on it is carried home: the far end, labelled with the ruins, is made above the start of the hills once
# that area has streamed in, and the player arrives at it; the saved world state holds the pair's two records,
# and a game continued there makes the far end again from its record, with no saved copy beside it. A flight
# back up into the far end once it has rested carries the player back, and that trip uses the pair up: the
# player stands in the ruins again and the saved world state holds no record of the pair. Every run but the
# first keeps a picture (F2).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The FILES pairs of a copy of a teleport end's file (below data/entities/buildings/) that prints
# "scenario <who> at <x> <y>" each time such an end comes into the world, appended to out_files.
function(end_reporting_copy name who out_files)
    string(REPLACE " " "_" script "${who}_report.lua")
    file(READ ${DATA_DIR}/entities/buildings/${name} xml)
    string(REGEX REPLACE "</Entity>[ \n]*$"
        "  <LuaComponent script_source_file=\"data/scripts/scenario/${script}\" execute_on_added=\"1\" execute_every_n_frame=\"-1\" />\n</Entity>\n"
        xml "${xml}")
    file(WRITE ${WORK_DIR}/${name} "${xml}")
    file(WRITE ${WORK_DIR}/${script}
        "local x, y = EntityGetTransform(GetUpdatedEntityID())\nprint(\"scenario ${who} at \" .. math.floor(x) .. \" \" .. math.floor(y))\n")
    set(${out_files} ${${out_files}} ${WORK_DIR}/${name} data/entities/buildings/${name}
        ${WORK_DIR}/${script} data/scripts/scenario/${script} PARENT_SCOPE)
endfunction()
set(files)
end_reporting_copy(teleport_near_end.xml "near end" files)
# The waker that the ruins leave where the near end will be says where it lies.
end_reporting_copy(teleport_near_end_waker.xml "near end" files)
# The far end says so each time one comes into the world.
end_reporting_copy(teleport_other_end.xml "far end" files)

# Where the near end lies: the relic's chunk streams in around a player set down inside it.
scenario_run(find SEED 4242 FRAMES 30 TUNABLES DESIGN_PLAYER_START_POS_X=1280 DESIGN_PLAYER_START_POS_Y=700
    ARGS -single_threaded_loading FILES ${files})
scenario_expect_not_in_log("Lua error" "LUA Error" "Couldn't load entity")
string(REGEX MATCH "scenario near end at (-?[0-9]+) (-?[0-9]+)" found "${SCENARIO_LOG}")
if(NOT found)
    message(FATAL_ERROR "the relic's chunk holds no near end")
endif()
set(near_x ${CMAKE_MATCH_1})
set(near_y ${CMAKE_MATCH_2})
message(STATUS "teleport home: the near end lies at ${near_x} ${near_y}")

# The player set down on the near end, steered by the script, which keeps a picture before the save.
function(home_run name script)
    scenario_run(${name} SEED 4242 FRAMES 1800
        TUNABLES DESIGN_PLAYER_START_POS_X=${near_x} DESIGN_PLAYER_START_POS_Y=${near_y}
        ARGS -single_threaded_loading STEER ${script} FILES ${files})
    scenario_expect_not_in_log("Lua error" "LUA Error" "Couldn't load entity")
    scenario_player(player)
    scenario_xml_value(x "${player}" _Transform position.x)
    scenario_xml_value(y "${player}" _Transform position.y)
    scenario_world_state(world)
    string(REGEX MATCHALL "<ConfigPendingPortal" records "${world}")
    list(LENGTH records count)
    message(STATUS "teleport home: after the ${name} run the player is at ${x} ${y}, ${count} records of the pair")
    set(player_x ${x} PARENT_SCOPE)
    set(player_y ${y} PARENT_SCOPE)
    set(records ${count} PARENT_SCOPE)
    set(world "${world}" PARENT_SCOPE)
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shots shot_count)
    scenario_expect_number("pictures of the ${name} run" "${shot_count}" EQUAL 1)
endfunction()

# Home: the far end lies above the start of the hills, moved right until it had room, and the player stood
# at it before dropping to the grass below; the world state holds the pair's two records.
home_run(home teleport_home.lua)
scenario_expect_number("the player's x at home" "${player_x}" GREATER 200)
scenario_expect_number("the player's x at home" "${player_x}" LESS 500)
scenario_expect_number("the player's y at home" "${player_y}" LESS -100)
scenario_expect_number("records of the pair at home" "${records}" EQUAL 2)
expect_in("${world}" "target_biome_name=\"ruins\"" "the far end's record")
# Continued twice, standing on the far end for less than its rest: each game makes the far end again from its
# record, and no saved copy comes back beside it.
foreach(again RANGE 1 2)
    scenario_run(home AGAIN FRAMES 40 ARGS -single_threaded_loading FILES ${files})
    scenario_expect_not_in_log("Lua error" "LUA Error" "Couldn't load entity")
    string(REGEX MATCHALL "scenario far end at" far_ends "${SCENARIO_LOG}")
    list(LENGTH far_ends far_count)
    scenario_expect_number("far ends in continued game ${again}" "${far_count}" EQUAL 1)
endforeach()
# Back: a flight up into the far end once it has rested carries the player back to the near end, and the pair is
# used up.
home_run(back teleport_back.lua)
math(EXPR near_west "${near_x} - 20")
scenario_expect_number("the player's x back in the ruins" "${player_x}" GREATER ${near_west})
scenario_expect_number("the player's y back in the ruins" "${player_y}" GREATER 900)
scenario_expect_number("records of the pair after the way back" "${records}" EQUAL 0)
