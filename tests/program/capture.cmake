# The capture tools through the real program: F2 saves a screenshot into the recordings folder (the
# working folder in a scenario run) and logs it; the first start plays the title movie, the next one
# does not.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# Reads the width and height of a PNG file from its header.
function(png_size path out_width out_height)
    file(READ ${path} header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 width_hex)
    string(SUBSTRING "${header}" 8 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    set(${out_width} ${width} PARENT_SCOPE)
    set(${out_height} ${height} PARENT_SCOPE)
endfunction()

# The shipped configuration's 1280 x 720 window shows the internal resolution unscaled.
# The shot's name ends in the game frame F2 went down on.
scenario_run(screenshot FRAMES 900 FIRST_START SHIPPED_WINDOW FILES ${DATA_DIR}/../config.xml config.xml
    STEER capture_screenshot.lua)
if(NOT SCENARIO_LOG MATCHES "steer: F2 down at frame ([0-9]+)")
    message(FATAL_ERROR "the steering logged no press of F2")
endif()
set(pressed ${CMAKE_MATCH_1})
string(LENGTH "${pressed}" digits)
set(padded "${pressed}")
while(digits LESS 8)
    string(PREPEND padded "0")
    math(EXPR digits "${digits} + 1")
endwhile()
if(NOT SCENARIO_LOG MATCHES "Saving a screenshot to: [?][?]REC/screenshots/shot_[0-9]+-[0-9]+-777-[-0-9]+-${padded}[.]png [.][.][.] DONE\n")
    message(FATAL_ERROR "F2 logged no written screenshot of frame ${pressed}:\n${SCENARIO_LOG}")
endif()
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "F2 left ${count} screenshots in ${SCENARIO_DIR}/screenshots: ${shots}")
endif()
png_size(${shots} width height)
if(NOT width EQUAL 1280 OR NOT height EQUAL 720)
    message(FATAL_ERROR "the screenshot is ${width} x ${height}, not the internal 1280 x 720")
endif()
scenario_expect_log("Playing the intro movie data/video/intro.mpg\n")
scenario_expect_not_in_log("MpegPlayer_Create - couldn't open")
scenario_run(screenshot AGAIN FRAMES 30)
scenario_expect_not_in_log("Playing the intro movie")

# F3 held drags the crop box: the capture tool's overlay draws it in red over the frame, with its size
# below its second corner, and the screenshot taken meanwhile shows it (a smoothed line on a pixel edge
# lights the two pixels beside it at half strength). The crop keys are on (the shipped
# tunables file that switches them off is replaced).
scenario_run(crop_box FRAMES 900 SHIPPED_WINDOW FILES ${DATA_DIR}/../config.xml config.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/screenshot_keys_tunables.xml data/magic_numbers_disable_debug.xml
    STEER capture_crop_box.lua)
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "the crop run left ${count} screenshots in ${SCENARIO_DIR}/screenshots: ${shots}")
endif()
execute_process(COMMAND /usr/bin/python3 -c
    "import sys; from PIL import Image; i = Image.open(sys.argv[1]).convert('RGB'); red = lambda p: p[0] > 90 and p[1] < 40 and p[2] < 40; print(sum(1 for x in range(220, 580) if any(red(i.getpixel((x, y))) for y in (149, 150, 151))), sum(1 for y in range(170, 380) if any(red(i.getpixel((x, y))) for x in (599, 600, 601))))"
    ${shots} RESULT_VARIABLE rc OUTPUT_VARIABLE counted ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT counted MATCHES "^([0-9]+) ([0-9]+)\n$")
    message(FATAL_ERROR "the crop run's screenshot could not be read: ${counted}${err}")
endif()
scenario_expect_number("red pixels along the box's top edge" "${CMAKE_MATCH_1}" GREATER 340)
scenario_expect_number("red pixels along the box's right edge" "${CMAKE_MATCH_2}" GREATER 200)

# With the replay recorder on, F11 three seconds into play opens the clip editor over the paused game and
# Enter saves the whole clip as a GIF, one frame per game frame; F2 on the way shows the editor.
file(READ ${DATA_DIR}/../config.xml config)
string(REPLACE "<Config " "<Config replay_recorder_enabled=\"1\" " config "${config}")
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/recorder_config.xml "${config}")
scenario_run(replay FRAMES 1500 FILES ${WORK_DIR}/recorder_config.xml config.xml STEER capture_replay.lua)
file(GLOB gifs ${SCENARIO_DIR}/screenshots_animated/tolvek-*.gif)
list(LENGTH gifs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "the replay editor left ${count} GIFs in ${SCENARIO_DIR}/screenshots_animated: ${gifs}")
endif()
execute_process(COMMAND /usr/bin/python3 -c
    "import sys; from PIL import Image; i = Image.open(sys.argv[1]); i.seek(i.n_frames - 1); print(i.n_frames, i.size[0], i.size[1], i.info.get('loop'))"
    ${gifs} RESULT_VARIABLE rc OUTPUT_VARIABLE decoded ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT decoded MATCHES "^([0-9]+) ([0-9]+) ([0-9]+) 0\n$")
    message(FATAL_ERROR "the replay GIF does not decode as a looping animation: ${decoded}${err}")
endif()
scenario_expect_number("the replay GIF's frames" "${CMAKE_MATCH_1}" GREATER 60)
scenario_expect_log("Saved the gif ??REC/screenshots_animated/tolvek-")
