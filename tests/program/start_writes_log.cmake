# Runs the program in an empty folder twice (an unknown application, roots in the folder) and checks
# "logger.txt" after each start: the header, then the run's lines, ending with the error that names the
# known applications (the second run also reports the migration of the user file the first one wrote).
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
fresh_folder(${WORK_DIR})
foreach(run 1 2)
    run_program_status(${WORK_DIR} out 1 -always_store_userdata_in_workdir -t Nope)
    file(READ ${WORK_DIR}/logger.txt log)
    if(NOT log MATCHES "^Tolvek \\([A-Z][a-z][a-z] [ 0-9][0-9] [0-9][0-9][0-9][0-9]\\) - [0-9]+-[0-9]+\n-------------------------------------------\n([^\n]*\n)*playback file: \ndo_a_playback: 0\nUnknown application 'Nope' \\(-t\\); the known applications: DeathmatchTest, LoadingScreen, TestJoystick\n$")
        message(FATAL_ERROR "unexpected logger.txt after run ${run}:\n${log}")
    endif()
endforeach()
