# What the autosave scenarios share: a run killed with SIGKILL, the notice's OK, and the checks of the
# set a run leaves against the saves its log announced.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The notice's OK button where it lies in a run's window (internal pixels), clicked at frames 5 and 6;
# in a start without the notice the click is a shot into the world.
set(kAutosaveNoticeOk "5: mm 638 364, md 638 364 left" "6: mu 638 364 left")
set(kAutosaveNoticeOkRecords ${kAutosaveNoticeOk})

# Runs the game in <dir> (a scenario's folder) on a playback of <lines> ("<frame>: <record>") that does not
# quit unless the lines say so, and sends it SIGKILL after <after_ms> milliseconds unless it ended first.
# <rc_var> gets its end: 137 when killed; a fifth argument names a variable for the milliseconds it ran.
function(autosave_killed_run dir after_ms lines rc_var)
    set(text "0, 16 ms : randomseed 777\n")
    foreach(line IN LISTS lines)
        string(APPEND text "${line}\n")
    endforeach()
    file(WRITE ${dir}/killed_input.txt "${text}")
    file(REMOVE ${dir}/logger.txt)
    set(ENV{SDL_VIDEODRIVER} offscreen)
    set(ENV{SDL_AUDIODRIVER} dummy)
    program_threads_environment()
    math(EXPR seconds "${after_ms} / 1000")
    math(EXPR millis "${after_ms} % 1000")
    string(LENGTH "${millis}" digits)
    while(digits LESS 3)
        set(millis "0${millis}")
        string(LENGTH "${millis}" digits)
    endwhile()
    string(TIMESTAMP started "%s%f")
    program_time_limit(time_limit 300)
    execute_process(COMMAND timeout -s KILL ${seconds}.${millis} ${PROGRAM} -always_store_userdata_in_workdir
                            -play killed_input.txt
                    WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT ${time_limit})
    # timeout sends the signal to its whole process group, itself included.
    if(rc STREQUAL "Subprocess killed")
        set(rc 137)
    endif()
    set(${rc_var} ${rc} PARENT_SCOPE)
    string(TIMESTAMP ended "%s%f")
    if(ARGC GREATER 4)
        math(EXPR elapsed "(${ended} - ${started}) / 1000")
        set(${ARGV4} ${elapsed} PARENT_SCOPE)
    endif()
endfunction()

# As autosave_killed_run, but the kill comes <delay_ms> milliseconds after the game's log first shows
# <pattern> (a fixed text without quotes), or never when the game ends before.
function(autosave_killed_run_after dir pattern delay_ms lines rc_var)
    set(text "0, 16 ms : randomseed 777\n")
    foreach(line IN LISTS lines)
        string(APPEND text "${line}\n")
    endforeach()
    file(WRITE ${dir}/killed_input.txt "${text}")
    file(REMOVE ${dir}/logger.txt)
    set(ENV{SDL_VIDEODRIVER} offscreen)
    set(ENV{SDL_AUDIODRIVER} dummy)
    program_threads_environment()
    math(EXPR seconds "${delay_ms} / 1000")
    math(EXPR millis "1000 + ${delay_ms} % 1000")
    string(SUBSTRING ${millis} 1 3 millis)
    set(script "\"$0\" -always_store_userdata_in_workdir -play killed_input.txt >/dev/null 2>&1 & game=$!
for i in $(seq 12000); do grep -qF \"$1\" logger.txt 2>/dev/null && break; kill -0 $game 2>/dev/null || break; sleep 0.01; done
sleep ${seconds}.${millis}
kill -KILL $game 2>/dev/null
wait $game")
    program_time_limit(time_limit 300)
    execute_process(COMMAND sh -c "${script}" ${PROGRAM} "${pattern}" WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc
                    OUTPUT_QUIET ERROR_QUIET TIMEOUT ${time_limit})
    set(${rc_var} ${rc} PARENT_SCOPE)
endfunction()

# Where in its session a run's log ends: before the world loaded, in play, during an autosave, during the
# quit's save (which begins with its closing screenshot), while it is taken as the set, or after that.
function(autosave_log_moment log out_var)
    set(moment "before the world loaded")
    string(FIND "${log}" "Autosaving at frame" started REVERSE)
    string(FIND "${log}" "Autosaved at frame" finished REVERSE)
    if(log MATCHES "Autosaved the quit's save")
        set(moment "after the quit's save")
    elseif(log MATCHES "Autosaving the quit's save")
        set(moment "while the quit's save was taken as the set")
    elseif(log MATCHES "autoshot_")
        set(moment "during the quit's save")
    elseif(started GREATER finished)
        set(moment "during an autosave")
    elseif(log MATCHES "Loading took")
        set(moment "in play")
    endif()
    set(${out_var} "${moment}" PARENT_SCOPE)
endfunction()

# The frames of the last finished save the log announced (<done_var>, empty when none) and of a save
# started after it (<started_var>, empty when none): an autosave or the quit's.
function(autosave_last_set_frame log done_var started_var)
    string(REGEX MATCHALL "Autosav(ed|ing)( the quit's save)? at frame [0-9]+" events "${log}")
    set(done "")
    set(started "")
    foreach(event IN LISTS events)
        string(REGEX MATCH "[0-9]+$" frame "${event}")
        if(event MATCHES "^Autosaved")
            set(done ${frame})
            set(started "")
        else()
            set(started ${frame})
        endif()
    endforeach()
    set(${done_var} "${done}" PARENT_SCOPE)
    set(${started_var} "${started}" PARENT_SCOPE)
endfunction()

# Fails unless the set in <dir>/save00/autosave has a whole manifest and every file it names is there
# with its size; <frame_var> gets the set's frame.
function(autosave_expect_set_whole dir frame_var)
    set(set_dir ${dir}/save00/autosave)
    expect_file(${set_dir}/manifest.txt)
    file(STRINGS ${set_dir}/manifest.txt lines)
    list(POP_FRONT lines title frame_line)
    if(NOT title STREQUAL "Tolvek autosave set" OR NOT frame_line MATCHES "^frame ([0-9]+)$")
        message(FATAL_ERROR "the set's manifest does not begin as a manifest: ${title} / ${frame_line}")
    endif()
    set(frame ${CMAKE_MATCH_1})
    list(POP_BACK lines end_line)
    list(LENGTH lines count)
    if(NOT end_line STREQUAL "end ${count}")
        message(FATAL_ERROR "the set's manifest is cut: '${end_line}' after ${count} files")
    endif()
    set(players 0)
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^([0-9]+) [0-9a-f]+ (.+)$")
            message(FATAL_ERROR "a manifest line reads '${line}'")
        endif()
        set(size ${CMAKE_MATCH_1})
        set(path ${CMAKE_MATCH_2})
        expect_file(${set_dir}/${path})
        file(SIZE ${set_dir}/${path} actual)
        if(NOT actual EQUAL size)
            message(FATAL_ERROR "the set's ${path} is ${actual} bytes, its manifest says ${size}")
        endif()
        if(path STREQUAL "player.vadiriruv")
            set(players 1)
        endif()
    endforeach()
    scenario_expect_number("players in the set of frame ${frame}" "${players}" EQUAL 1)
    set(${frame_var} ${frame} PARENT_SCOPE)
endfunction()

# Fails unless the set's frame is the last finished save of the log or the one started after it; before
# the log's first finished save it may also be <fallback> (the set an earlier run left).
function(autosave_expect_set_of_log frame done started)
    set(allowed ${done} ${started})
    if("${done}" STREQUAL "")
        list(APPEND allowed ${ARGN})
    endif()
    list(FIND allowed "${frame}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the set is of frame ${frame}; the log's last finished save is of frame '${done}', "
                            "the one started after it of frame '${started}', an earlier set's '${ARGN}'")
    endif()
endfunction()
