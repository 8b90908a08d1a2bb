# The tool modes of the command line over the shipped data: each ends without starting the game (only
# the splicer opens a window, as an application of the engine runner), writes what it is for and ends
# with 0, or with 1 and a line saying why when it could not do its job.
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)

# A tool mode that could not do its job, or wrote only part of its output, ends with 1 and says so on
# standard error, so that a script running it sees the failure.
function(expect_tool_failure dir what)
    program_threads_environment()
    program_time_limit(time_limit 900)
    execute_process(COMMAND ${PROGRAM} -always_store_userdata_in_workdir ${ARGN} WORKING_DIRECTORY ${dir}
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT ${time_limit})
    if(NOT rc EQUAL 1)
        message(FATAL_ERROR "${what} ended with ${rc}, not 1: ${err}")
    endif()
    expect_in("${err}" "the tool mode failed or logged errors (see logger.txt); its output may be partial\n"
              "${what}")
endfunction()

function(fresh_data_folder dir)
    fresh_folder(${dir})
    file(COPY ${DATA_DIR}/ DESTINATION ${dir}/data)
endfunction()

# The component reference: one block per component, CR LF line ends.
fresh_folder(${WORK_DIR}/docs)
run_program(${WORK_DIR}/docs out -always_store_userdata_in_workdir -write_documentation_n_exit)
set(reference ${WORK_DIR}/docs/docs/component_documentation.txt)
file(READ ${reference} docs)
expect_in("${docs}" "AIAttackComponent\n - Members -----------------------------\n    use_probability " "reference")
expect_in("${docs}" "\"The probability for using this attack if it's otherwise possible\"\n" "reference")
# CMake's text reading drops the carriage returns: the line ends are checked on the bytes.
file(READ ${reference} head LIMIT 32 HEX)
string(HEX "AIAttackComponent" name)
expect_in("${head}" "${name}0d0a" "reference's line end")

# The gun-actions tool without a job: its usage.
set(tool ${WORK_DIR}/gun_actions)
fresh_data_folder(${tool})
run_program(${tool} out -always_store_userdata_in_workdir -gun_actions)
expect_in("${out}" "Usage: \n" "usage")
expect_in("${out}" "-gun_actions -generate_stats docs/stats/spawn_stats_\n" "usage")

# The spawn table of the shipped actions, then an edited copy imported back into the script.
run_program(${tool} out -always_store_userdata_in_workdir -gun_actions -e gun_actions.csv)
file(READ ${tool}/gun_actions.csv table)
expect_in("${table}" "                      ID;     0;     1;" "spawn table")
expect_in("${table}" "\n                  DIGGER;1;0.5;;;" "spawn table")
string(REPLACE "DIGGER;1;0.5;;" "DIGGER;1;0.5;0.25;" edited "${table}")
file(WRITE ${tool}/edited.csv "${edited}")
run_program(${tool} out -always_store_userdata_in_workdir -gun_actions -csv edited.csv
            -lua data/scripts/gun/gun_actions.lua -out gun_actions_out.lua)
file(READ ${tool}/gun_actions_out.lua script)
expect_in("${script}" "        spawn_level = \"0,1,2\", -- DIGGER\n        spawn_probability = \"1,0.5,0.25\", -- DIGGER\n"
          "imported script")
expect_in("${script}" "        spawn_probability = \"0.7,1\", -- ARC_BOLT\n" "imported script")

# A missing icon gets its placeholder and a line in the to-do list, above the first open item.
file(REMOVE ${tool}/data/ui_gfx/gun_actions/ember_bomb.png)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/../../docs/gun_actions_todo.md DESTINATION ${tool}/docs)
run_program(${tool} out -always_store_userdata_in_workdir -gun_actions -generate_icons 1
            -update_todo docs/gun_actions_todo.md)
expect_in("${out}" "Missing icon - $action_ember_bomb - data/ui_gfx/gun_actions/ember_bomb.png" "icons")
execute_process(COMMAND ${SCENARIO_TOOL} pixel ${tool}/data/ui_gfx/gun_actions/ember_bomb.png 2 0 OUTPUT_VARIABLE px)
expect_in("${px}" "16x16 ffffffff" "the placeholder's '$'")
file(READ ${tool}/docs/gun_actions_todo.md todo)
expect_in("${todo}" "## Open\n\n- [ ] Missing action icon ($action_ember_bomb) for file data/ui_gfx/gun_actions/ember_bomb.png\n- [ ] A card"
          "to-do list")

# A job that fails ends the tool with 1: a to-do list that is not there.
run_program_status(${tool} out 1 -always_store_userdata_in_workdir -gun_actions -update_todo docs/none.md)
expect_in("${out}" "Unable to open txt-file: docs/none.md" "missing to-do list")

# A wand-action script that fails fails the export (and a script that runs past its time limit), where
# a table of no actions was once written and the mode ended as done.
set(broken ${WORK_DIR}/gun_actions_broken)
foreach(script "error('a broken action table')" "while true do end")
    fresh_data_folder(${broken})
    file(WRITE ${broken}/data/scripts/gun/gun_actions.lua "${script}\n")
    run_program_status(${broken} out 1 -always_store_userdata_in_workdir -gun_actions -e out.csv)
    expect_in("${out}" "the wand actions of data/scripts/gun/gun_collect_metadata.lua could not be collected"
              "${script}")
endforeach()

# The benchmark needs a second build beside the program: without it, the first error and 1.
fresh_folder(${WORK_DIR}/bench)
run_program_status(${WORK_DIR}/bench out 1 -always_store_userdata_in_workdir -bench x)
expect_in("${out}" "Benchmark - ERROR - 'tolvek_b' not found" "-bench")
expect_in("${out}" "can't collect data. The speed benchmarks are build/bench/tolvek_bench." "-bench")
# It ends before any application would start (the entry logs the playback settings just before that).
expect_not_in("${out}" "playback file:" "-bench")
expect_no_file(${WORK_DIR}/bench/save_shared/config.xml)

# Each tool mode kept from its job by the folder it works in: an output folder that is a file, a
# missing input, no second build.
fresh_folder(${WORK_DIR}/failing)
file(MAKE_DIRECTORY ${WORK_DIR}/failing/data)
file(WRITE ${WORK_DIR}/failing/data/schemas "a file where the schema folder goes")
file(WRITE ${WORK_DIR}/failing/docs "a file where the documentation folder goes")
expect_tool_failure(${WORK_DIR}/failing "-build_schemas_n_exit" -build_schemas_n_exit)
expect_tool_failure(${WORK_DIR}/failing "-write_documentation_n_exit" -write_documentation_n_exit)
expect_tool_failure(${WORK_DIR}/failing "-stats_report of no folder" -stats_report none)
file(COPY_FILE ${DATA_DIR}/entities/props/crate.png ${WORK_DIR}/failing/data/scene.png)
file(MAKE_DIRECTORY ${WORK_DIR}/failing/data/biome_impl)
file(WRITE ${WORK_DIR}/failing/data/biome_impl/spliced "a file where the pieces' folder goes")
expect_tool_failure(${WORK_DIR}/failing "-splice_pixel_scene into a file" -splice_pixel_scene data/scene.png)
expect_tool_failure(${WORK_DIR}/failing "-bench" -bench x)
expect_tool_failure(${tool} "-gun_actions of no to-do list" -gun_actions -update_todo docs/none.md)

# The statistics report over the fixture's session files: sub-folders first, hidden ones and files
# that are no statistics left out, a run that ended at (0, 0) skipped. Like every start, it begins the
# folder's log afresh.
fresh_folder(${WORK_DIR}/stats)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/data/session_stats DESTINATION ${WORK_DIR}/stats)
file(WRITE ${WORK_DIR}/stats/logger.txt "the log of the game played here\n")
run_program(${WORK_DIR}/stats out -always_store_userdata_in_workdir -stats_report session_stats)
file(READ ${WORK_DIR}/stats/logger.txt log)
if(NOT log MATCHES "^Tolvek \\([^\n]*\n-------------------------------------------\n")
    message(FATAL_ERROR "the statistics report did not begin its folder's log afresh:\n${log}")
endif()
expect_in("${out}" "average playtime: 70\nplaytime based on y: \ny;average;count;min;max\n-15000; 90; 2; 60; 120; \n"
          "report")
# A death by no one (" | drowning") counts under what killed.
expect_in("${out}" "NULL, 1\ndrowning, 1\nfire, 1\nlava, 1\n" "report's causes")
expect_not_in("${out}" "ghost" "report")
expect_not_in("${out}" "acid" "report")
set(map ${WORK_DIR}/stats/death_map.png)
foreach(cell "202;50;400x400 00ff00ff" "0;200;400x400 7f7f00ff" "201;50;400x400 00000000")
    list(GET cell 0 x)
    list(GET cell 1 y)
    list(GET cell 2 expected)
    execute_process(COMMAND ${SCENARIO_TOOL} pixel ${map} ${x} ${y} OUTPUT_VARIABLE px)
    expect_in("${px}" "${expected}" "death map at ${x}, ${y}")
endforeach()

# The statistics this game saved lie under its statistics root, which the report reads as a folder;
# a folder it cannot read says where to look.
fresh_folder(${WORK_DIR}/own_stats)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/data/session_stats/ DESTINATION ${WORK_DIR}/own_stats/save_stats)
run_program(${WORK_DIR}/own_stats out -always_store_userdata_in_workdir -stats_report ??STA/)
expect_in("${out}" "average playtime: 70\n" "report of the game's own statistics")
run_program_status(${WORK_DIR}/own_stats out 1 -always_store_userdata_in_workdir -stats_report /no/such/stats)
expect_in("${out}" "no folder /no/such/stats (a folder under the working folder, or '??STA/'" "report of no folder")

# The joystick test application: the pointer erases crates until Escape ends it with 0; it measures no
# scope of its own, and -profiler_file still writes its reports at the end, twice into one history.
set(joystick ${WORK_DIR}/joystick)
fresh_data_folder(${joystick})
file(WRITE ${joystick}/input.txt "0, 16 ms : randomseed 777\n5, 16 ms : mm 90 190\n40, 16 ms : mm 110 205\n"
     "60, 16 ms : kd F12\n61, 16 ms : ku F12\n80, 16 ms : kd F9\n81, 16 ms : ku F9\n120, 16 ms : kd Escape\n")
foreach(run 1 2)
    run_program(${joystick} out -always_store_userdata_in_workdir -t TestJoystick -play input.txt
                -profiler_file profile)
endforeach()
file(READ ${joystick}/logger.txt log)
expect_in("${log}" "Doing playback input.txt\n" "joystick test")
# Its crates have no cell world to take a material from, and miss none.
expect_not_in("${log}" "couldn't find material" "joystick test")
file(READ ${joystick}/profile.csv table)
if(NOT table STREQUAL "name;average;max;total;call#;\n")
    message(FATAL_ERROR "the joystick test's profiler table is not its title line alone:\n${table}")
endif()
file(READ ${joystick}/profile_history.csv history)
if(NOT history MATCHES "^function_name;[0-9]+-[0-9]+;[0-9]+-[0-9]+;\n")
    message(FATAL_ERROR "the profiler history has not two runs:\n${history}")
endif()
# Reports that cannot be written fail the run.
expect_tool_failure(${joystick} "-profiler_file into no folder" -t TestJoystick -play input.txt
                    -profiler_file no_folder/profile)

# The loading screen on its own plays the logos (under 3 s) and then stays up, with no game to hand over
# to, until it is told to quit: still running when the quit request comes 15 s later, it ends on it.
set(loading ${WORK_DIR}/loading_screen)
linked_game_folder(${loading})
program_threads_environment()
program_time_limit(time_limit 120)
execute_process(COMMAND timeout -s TERM 15 ${PROGRAM} -always_store_userdata_in_workdir -t LoadingScreen
                WORKING_DIRECTORY ${loading} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT ${time_limit})
if(NOT rc EQUAL 124)
    message(FATAL_ERROR "-t LoadingScreen ended with '${rc}' before the quit request (timeout's 124): ${err}")
endif()
