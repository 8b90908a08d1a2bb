# program_time_limit(<out_var> <seconds>): a hang guard of <seconds>, stretched under the sanitizers by
# TOLVEK_RUN_TIME_SCALE (the test's environment; 1 when unset).
function(program_time_limit out_var seconds)
    set(scale 1)
    if(DEFINED ENV{TOLVEK_RUN_TIME_SCALE} AND "$ENV{TOLVEK_RUN_TIME_SCALE}" MATCHES "^[1-9][0-9]*$")
        set(scale $ENV{TOLVEK_RUN_TIME_SCALE})
    endif()
    math(EXPR limit "${seconds} * ${scale}")
    set(${out_var} ${limit} PARENT_SCOPE)
endfunction()

# program_threads_environment(): the threads of every game a run starts. Runs go side by side, one to a
# processor: the software renderer draws on the game's own thread and the game's two worker pools get
# two threads each, not one per core (a pool's every worker wakes for each batch of jobs). No renderer
# thread at all: with threads of its own the installed renderer breaks the heap under load
# (CONVENTIONS.md, Tests), and races inside itself under ThreadSanitizer.
function(program_threads_environment)
    set(ENV{LP_NUM_THREADS} 0)
    set(ENV{TOLVEK_HARDWARE_THREADS} 3)
endfunction()

# run_program_status(<dir> <out_var> <status> <args>...): runs ${PROGRAM} in <dir> headless; fails
# unless it exits with <status>; its standard output goes to <out_var>. With RUN_PROGRAM_PIPE set (a
# command and its arguments) the game's standard output is piped through that command while the game
# runs, and the command's output goes to <out_var>; the command must exit 0.
function(run_program_status dir out_var status)
    set(ENV{SDL_VIDEODRIVER} offscreen)
    set(ENV{SDL_AUDIODRIVER} dummy)
    program_threads_environment()
    # The time limit only guards against a game that hangs: on a loaded machine the software renderer
    # draws a long run's frames slowly.
    set(pipe "")
    if(RUN_PROGRAM_PIPE)
        set(pipe COMMAND ${RUN_PROGRAM_PIPE})
    endif()
    program_time_limit(time_limit 900)
    execute_process(COMMAND ${PROGRAM} ${ARGN} ${pipe} WORKING_DIRECTORY ${dir} RESULTS_VARIABLE results
                    OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${time_limit})
    list(GET results 0 rc)
    if(RUN_PROGRAM_PIPE)
        list(GET results 1 pipe_rc)
        if(NOT pipe_rc EQUAL 0)
            message(FATAL_ERROR "the command ${RUN_PROGRAM_PIPE} beside the game exited with ${pipe_rc}\n${err}")
        endif()
    endif()
    if(NOT rc EQUAL status)
        # A crash's report (the stack of the failing thread) comes first, and the output's end: what a
        # shortened failure log keeps.
        file(GLOB_RECURSE reports ${dir}/crash_report.txt)
        set(report "")
        foreach(path IN LISTS reports)
            file(READ ${path} text)
            string(APPEND report "crash report ${path}:\n${text}\n")
        endforeach()
        string(LENGTH "${out}" length)
        if(length GREATER 6000)
            math(EXPR from "${length} - 6000")
            string(SUBSTRING "${out}" ${from} -1 out)
            set(out "[... the output's end:]\n${out}")
        endif()
        message(FATAL_ERROR "program ${ARGN} exited with ${rc}, not ${status}\n${report}${err}\n${out}")
    endif()
    set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# run_program(<dir> <out_var> <args>...): run_program_status expecting 0.
function(run_program dir out_var)
    run_program_status(${dir} out 0 ${ARGN})
    set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# The persistent flag of a played intro, in the folder's saves: a new world there starts at the player.
function(mark_intro_played dir)
    file(WRITE ${dir}/save00/persistent/flags/intro_has_played "")
endfunction()

# A fresh folder for a game started by hand (not through scenario_run): the shipped data linked in but
# for the release tunables, copied so that a first start shows no release notes, and the intro marked as
# played.
function(linked_game_folder dir)
    fresh_folder(${dir})
    file(MAKE_DIRECTORY ${dir}/data)
    file(GLOB entries LIST_DIRECTORIES true ${DATA_DIR}/*)
    foreach(entry ${entries})
        get_filename_component(name ${entry} NAME)
        if(NOT name STREQUAL "magic_numbers_disable_debug.xml")
            file(CREATE_LINK ${entry} ${dir}/data/${name} SYMBOLIC)
        endif()
    endforeach()
    file(READ ${DATA_DIR}/magic_numbers_disable_debug.xml release)
    string(REPLACE "DEBUG_SKIP_THE_START_MESSAGE=\"0\"" "DEBUG_SKIP_THE_START_MESSAGE=\"1\"" release "${release}")
    file(WRITE ${dir}/data/magic_numbers_disable_debug.xml "${release}")
    mark_intro_played(${dir})
endfunction()

function(fresh_folder dir)
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
endfunction()

function(expect_file path)
    if(NOT EXISTS ${path})
        message(FATAL_ERROR "missing ${path}")
    endif()
endfunction()

function(expect_no_file path)
    if(EXISTS ${path})
        message(FATAL_ERROR "unexpected ${path}")
    endif()
endfunction()

function(expect_in text pattern what)
    string(FIND "${text}" "${pattern}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${what}: '${pattern}' not found in:\n${text}")
    endif()
endfunction()

function(expect_not_in text pattern what)
    string(FIND "${text}" "${pattern}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "${what}: unexpected '${pattern}' in:\n${text}")
    endif()
endfunction()
