# Below the start's shaft the caverns' open spaces show the rock behind them, not the day's sky: the
# steering (steer/cavern_backdrop.lua) goes down the shaft, logs the places on the screen of the open
# cells in view that lie under rock and takes a screenshot, which must show no sky colour at any of
# them. World 12345, whose cave floor lies farthest under the shaft's foot, and 1391518110; and each
# continued from where the run quit.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# Fails unless the last run's screenshot shows no sky colour at the open places under rock it logged.
function(_no_sky_under_rock label)
    scenario_one_shot_and_width(shot width)
    string(REGEX MATCHALL "steer: open under rock at [0-9]+ [0-9]+" places "${SCENARIO_LOG}")
    string(REGEX REPLACE "steer: open under rock at " "" places "${places}")
    list(LENGTH places logged)
    scenario_expect_number("open places under rock in view (${label})" "${logged}" GREATER 20)
    # Sky: blue over red and green, as the day's sky is also where the caverns' dark and fog dim it to a
    # violet; the backdrop's rock is brown, red over blue.
    execute_process(COMMAND /usr/bin/python3 -c
        "import sys; from PIL import Image; i = Image.open(sys.argv[1]).convert('RGB'); s = i.size[0] / 1280.0; pts = [tuple(int(float(v) * s) for v in p.split()) for p in sys.argv[2].split(';')]; sky = [p for p in pts if (lambda c: c[2] > c[0] + 6 and c[2] > c[1] + 12)(i.getpixel(p))]; print(len(sky), ' '.join('%d,%d' % p for p in sky[:8]))"
        ${shot} "${places}" RESULT_VARIABLE rc OUTPUT_VARIABLE counted ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT counted MATCHES "^([0-9]+)")
        message(FATAL_ERROR "the screenshot ${shot} could not be read: ${counted}${err}")
    endif()
    message(STATUS "${label}: of ${logged} open places under rock, sky shows at ${counted}")
    scenario_expect_number("open places under rock showing the sky (${label})" "${CMAKE_MATCH_1}" EQUAL 0)
    scenario_shots_aside(${label}_shots)
endfunction()

# Each world once new and once continued, where the saved chunks are read back from their files.
foreach(seed 12345 1391518110)
    scenario_run(backdrop_${seed} SEED ${seed} FRAMES 4000 ARGS -single_threaded_loading
        STEER cavern_backdrop.lua)
    _no_sky_under_rock(backdrop_${seed})
    scenario_run(backdrop_${seed} AGAIN FRAMES 1500 ARGS -single_threaded_loading STEER cavern_backdrop.lua)
    _no_sky_under_rock(backdrop_${seed}_continued)
endforeach()
