# Scenario runs: the real game, headless, in a fresh folder, driven by a playback file written inline,
# then checked on its log, its saves and its statistics. A test script includes this file; CTest hands
# it PROGRAM (the game), WORK_DIR (its own scratch folder), DATA_DIR (the shipped data) and
# SCENARIO_TOOL (tests/program/scenario_tool.cpp: prints saves as XML, checks playback files).
# tests/CMakeLists.txt registers a script with tolvek_scenario_test(<name> <script>).
#
#   scenario_run(<name>
#       [NO_DATA | DATA <folder>]     the shipped data (the default) or another folder, copied to data/
#       [FILES <source> <target>...]  more files, each copied to <target> below the run's folder (without
#                                     a save_shared/config.xml among them the back buffer is 427 x 242,
#                                     the window 640 x 360, and the title movie of a first start is not
#                                     shown)
#       [FIRST_START]                 the title movie of a first start plays (with the default settings)
#       [SHIPPED_WINDOW]              the shipped 1280 x 720 window (with the default settings): for runs
#                                     that click the interface where it lies in that window (its scale
#                                     snaps to whole window pixels, so a smaller window lays it out
#                                     anew) or that check a screenshot's size
#       [TUNABLES <KEY>=<value>...]   set in data/magic_numbers.xml over the data's own values (a run skips
#                                     the logos and a first start's release notes unless told otherwise)
#       [SEED <seed>]                 the world seed and the playback's random seed (default 777; the
#                                     environment's TOLVEK_SCENARIO_SEED, when set, for every run)
#       [FRAMES <n>]                  Escape is pressed at frame n and quits the game (default 60)
#       [INPUT "<frame>: <record>, <record>..."...]  what the player does, frames rising, below n
#       [STEER <script>]              the player's input decided while the run plays, by a steering
#                                     script (tests/program/steer/: its README says how one is
#                                     written); the run must end with the script's "steer: done", and
#                                     FRAMES (default 18000 with STEER) is only the limit it must keep
#       [ARGS <option>...]            more command-line options
#       [AGAIN]                       run in the folder the last run of <name> left (a continued game;
#                                     its tunables stay as they are unless SEED or TUNABLES are given)
#       [INTRO]                       a new world plays its intro first (otherwise the folder starts with
#                                     the intro marked as played, and the game starts at the player)
#       [PIPE <command>...])          the game's standard output goes through this command while it runs
#                                     (in the run's folder), which passes it on: a stand-in for someone
#                                     who acts on what the game says, such as a designer editing its data
#
# Records: "kd D" / "ku D" (key down / up, by key name: "Space", "Escape", "Left_Shift", "Digit1";
# or by scancode), "mm x y" (mouse move, in the game's internal pixels), "md x y left" / "mu x y left"
# (mouse button: left, right, middle, wheel_up, wheel_down).
#
# A playback's world loads within one frame (the game loads it on the main thread then), so frame
# numbers mean the same on a fast and on a loaded machine.
#
# The run must exit 0 and replay every record. After it: SCENARIO_DIR (the run's folder), SCENARIO_LOG (logger.txt) and
# SCENARIO_OUT (standard output) are set, and the helpers below read and check what it left.
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
set(_SCENARIO_STEER_DIR ${CMAKE_CURRENT_LIST_DIR}/steer)

function(scenario_run name)
    cmake_parse_arguments(ARG "NO_DATA;AGAIN;INTRO;FIRST_START;SHIPPED_WINDOW" "DATA;SEED;FRAMES;STEER" "FILES;TUNABLES;INPUT;ARGS;PIPE"
        ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "scenario_run(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    set(dir ${WORK_DIR}/${name})
    # A continued game keeps the tunables its folder holds unless it is given others.
    if(NOT ARG_AGAIN OR DEFINED ARG_SEED OR DEFINED ARG_TUNABLES)
        set(write_tunables ON)
    endif()
    if(NOT DEFINED ARG_SEED)
        set(ARG_SEED 777)
    endif()
    # TOLVEK_SCENARIO_SEED in the environment plays every run on that world instead (runs that are not
    # about one particular world should pass on any).
    if(NOT "$ENV{TOLVEK_SCENARIO_SEED}" STREQUAL "" AND write_tunables)
        set(ARG_SEED $ENV{TOLVEK_SCENARIO_SEED})
    endif()
    if(NOT DEFINED ARG_FRAMES AND DEFINED ARG_STEER)
        set(ARG_FRAMES 18000)
    elseif(NOT DEFINED ARG_FRAMES)
        set(ARG_FRAMES 60)
    endif()
    if(NOT ARG_AGAIN)
        # SCENARIO_EXTRA_FILES (set by a script that plays other scripts' runs on changed data) goes in
        # first, so that a run's own copies of the same files win.
        set(files ${SCENARIO_EXTRA_FILES} ${ARG_FILES})
        # TOLVEK_SCENARIO_STIR in the environment (1 or 2) plays every run on the shipped data on stirred
        # data instead (scenario_stirred_data_files): a sweep that finds the runs that still hang on one
        # chaotic outcome. Runs on other data are left as they are.
        if(NOT "$ENV{TOLVEK_SCENARIO_STIR}" STREQUAL "" AND NOT ARG_NO_DATA AND NOT DEFINED ARG_DATA)
            scenario_stirred_data_files(stirred $ENV{TOLVEK_SCENARIO_STIR})
            set(files ${stirred} ${files})
        endif()
        _scenario_fresh_folder(${dir} "${ARG_NO_DATA}" "${ARG_DATA}" "${files}" "${ARG_FIRST_START}"
            "${ARG_SHIPPED_WINDOW}")
        if(NOT ARG_INTRO)
            mark_intro_played(${dir})
        endif()
    endif()
    if(write_tunables)
        _scenario_write_tunables(${dir} ${ARG_SEED} "${ARG_TUNABLES}")
    endif()
    _scenario_write_playback(${dir}/scenario_input.txt ${ARG_SEED} ${ARG_FRAMES} "${ARG_INPUT}")
    if(DEFINED ARG_STEER)
        _scenario_copy_steering(${dir} ${ARG_STEER})
        list(APPEND ARG_ARGS -steer data/scripts/scenario/steer_run.lua)
    endif()

    # The game waits for real input when it refuses a playback, so a bad one fails here, at once.
    file(MAKE_DIRECTORY ${WORK_DIR}/tool)
    execute_process(COMMAND ${SCENARIO_TOOL} check-playback ${dir}/scenario_input.txt
                    WORKING_DIRECTORY ${WORK_DIR}/tool RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "scenario ${name}: the game would refuse its input: ${err}")
    endif()
    file(REMOVE ${dir}/logger.txt)
    set(RUN_PROGRAM_PIPE ${ARG_PIPE})
    run_program(${dir} out -always_store_userdata_in_workdir ${ARG_ARGS} -play scenario_input.txt)
    file(READ ${dir}/logger.txt log)
    # A record the replay cannot use is a fault of the scenario.
    expect_in("${log}" "Doing playback scenario_input.txt\n" "scenario ${name}")
    expect_not_in("${out}" "Error: playback file refused" "scenario ${name}")
    # The seed record is read with the file; its replay in frame 0 is reported as no event, and that is
    # the one report a sound input gives.
    string(REPLACE "Error: EventPlaybackImpl::DoAnEventFromString() - unknown event type: randomseed\n" ""
           replay_out "${out}")
    expect_not_in("${replay_out}" "Error: EventPlaybackImpl" "scenario ${name}")
    if(DEFINED ARG_STEER)
        # The steering's own account: where it gave up, and that it played to its end.
        if(log MATCHES "steer: failed: [^\n]*")
            message(FATAL_ERROR "scenario ${name}: ${CMAKE_MATCH_0}")
        endif()
        expect_in("${log}" "steer: done" "scenario ${name} (the steering did not play to its end)")
    endif()
    set(SCENARIO_DIR ${dir} PARENT_SCOPE)
    set(SCENARIO_LOG "${log}" PARENT_SCOPE)
    set(SCENARIO_OUT "${out}" PARENT_SCOPE)
endfunction()

# The FILES pairs of changes to the shipped data that no run plays with. The first stir (the default):
# a crate of the yard set down far west of the start, over the hills, and the green sparks of healing a
# shade bluer. The second: a plodder set down far east of the start, beyond the practice yard, whose
# walk draws on its own stream and whose entity shifts every later one's id.
function(scenario_stirred_data_files out_var)
    set(stir 1)
    if(ARGC GREATER 1)
        set(stir ${ARGV1})
    endif()
    file(READ ${DATA_DIR}/entities/yard.xml yard)
    if(stir STREQUAL "1")
        set(extra "    <_Transform position.x=\"-2300\" position.y=\"-420\" />\n    <Base file=\"data/entities/props/yard_crate.xml\" />")
        set(mark "-2300")
    elseif(stir STREQUAL "2")
        set(extra "    <_Transform position.x=\"2400\" position.y=\"-420\" />\n    <Base file=\"data/entities/animals/plodder.xml\" />")
        set(mark "2400")
    else()
        message(FATAL_ERROR "no stir ${stir}: 1 or 2")
    endif()
    string(REGEX REPLACE "</Entity>[ \n]*$" "  <Entity>\n${extra}\n  </Entity>\n</Entity>\n" yard "${yard}")
    if(NOT yard MATCHES "${mark}")
        message(FATAL_ERROR "the stirred data's changes no longer apply to the shipped data")
    endif()
    file(MAKE_DIRECTORY ${WORK_DIR}/stirred_${stir})
    file(WRITE ${WORK_DIR}/stirred_${stir}/yard.xml "${yard}")
    set(pairs ${WORK_DIR}/stirred_${stir}/yard.xml data/entities/yard.xml)
    if(stir STREQUAL "1")
        file(READ ${DATA_DIR}/materials.xml materials)
        string(REPLACE "<Graphics color=\"ff60f060\" />" "<Graphics color=\"ff40e890\" />" stirred "${materials}")
        if(stirred STREQUAL materials)
            message(FATAL_ERROR "the stirred data's changes no longer apply to the shipped data")
        endif()
        file(WRITE ${WORK_DIR}/stirred_${stir}/materials.xml "${stirred}")
        list(APPEND pairs ${WORK_DIR}/stirred_${stir}/materials.xml data/materials.xml)
    endif()
    set(${out_var} ${pairs} PARENT_SCOPE)
endfunction()

# The steering library and a run's steering script, into the run's data folder.
function(_scenario_copy_steering dir script)
    if(NOT IS_ABSOLUTE ${script})
        set(script ${_SCENARIO_STEER_DIR}/${script})
    endif()
    if(NOT EXISTS ${script})
        message(FATAL_ERROR "no steering script ${script}")
    endif()
    file(MAKE_DIRECTORY ${dir}/data/scripts/scenario)
    configure_file(${_SCENARIO_STEER_DIR}/steer.lua ${dir}/data/scripts/scenario/steer.lua COPYONLY)
    configure_file(${script} ${dir}/data/scripts/scenario/steer_run.lua COPYONLY)
endfunction()

# The FILES pairs of a pool of lava where the player starts (x 210, y -130), laid over the shipped
# pixel scenes: a player there falls in and dies.
function(scenario_lava_pool_files out_var)
    file(MAKE_DIRECTORY ${WORK_DIR})
    set(lava_png ${WORK_DIR}/scenario_lava.png)
    execute_process(COMMAND ${SCENARIO_TOOL} png ${lava_png} 40 24 ff3c10 RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "could not draw the lava pool")
    endif()
    scenario_pixel_scene_files(scenes lava_scenes.xml 190 -124 ${lava_png})
    set(${out_var} ${scenes} PARENT_SCOPE)
endfunction()

# The FILES pairs of one more pixel scene, the image at (x, y), laid over the shipped pixel scenes: it
# clears the area before and skips the biome checks. The list is written to <list_name> in WORK_DIR.
function(scenario_pixel_scene_files out_var list_name x y image)
    get_filename_component(image_name ${image} NAME)
    file(READ ${DATA_DIR}/biome/_pixel_scenes.xml scenes)
    string(REPLACE "</mBufferedPixelScenes>"
        "<PixelScene pos_x=\"${x}\" pos_y=\"${y}\" material_filename=\"data/biome_impl/pixel_scenes/${image_name}\" clean_area_before=\"1\" skip_biome_checks=\"1\" />\n  </mBufferedPixelScenes>"
        scenes "${scenes}")
    if(NOT scenes MATCHES "${image_name}")
        message(FATAL_ERROR "the pixel scene list has no end to add ${image_name} to")
    endif()
    file(MAKE_DIRECTORY ${WORK_DIR})
    file(WRITE ${WORK_DIR}/${list_name} "${scenes}")
    set(${out_var} ${WORK_DIR}/${list_name} data/biome/_pixel_scenes.xml
        ${image} data/biome_impl/pixel_scenes/${image_name} PARENT_SCOPE)
endfunction()

# The cells of a material with x0 <= x < x1 and y0 <= y < y1 in the world the last run saved, read from
# its chunk files by tests/program/chunk_cell_checker.cpp: the loose cells, with BODIES the cells of
# the saved bodies (which the chunk files keep apart from their loose cells), or with UNHELD the loose
# cells with air under them, straight down and diagonally on both sides.
function(scenario_saved_cells out_var material x0 y0 x1 y1)
    get_filename_component(tools_dir ${SCENARIO_TOOL} DIRECTORY)
    file(GLOB_RECURSE chunk_files ${SCENARIO_DIR}/*.png_tovik)
    list(GET chunk_files 0 first_chunk)
    get_filename_component(world_dir ${first_chunk} DIRECTORY)
    execute_process(COMMAND ${tools_dir}/chunk_cell_checker ${world_dir} ${material} ${x0} ${y0} ${x1} ${y1}
                    OUTPUT_VARIABLE count RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(pattern "(^|\n)cells: ([0-9]+)")
    if(ARGV6 STREQUAL "BODIES")
        set(pattern "(^|\n)body cells: ([0-9]+)")
    elseif(ARGV6 STREQUAL "UNHELD")
        set(pattern "(^|\n)unheld cells: ([0-9]+)")
    endif()
    if(NOT rc EQUAL 0 OR NOT count MATCHES "${pattern}")
        message(FATAL_ERROR "the saved world does not read: ${err}")
    endif()
    set(${out_var} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

# The FILES pairs of a copy of a shipped entity file (below data/) whose entity reports its hits and its
# death as "<who> hurt <damage> <message> by <id> at frame <n>" and "<who> death <message> at frame <n>",
# appended to out_files (the frame tells how many frames a run needs). The file must hold a character
# sprite animator, beside which the report goes.
function(scenario_reporting_copy source who out_files)
    file(READ ${DATA_DIR}/${source} xml)
    string(REPLACE "  <SpriteAnimatorComponent target_sprite_comp_name=\"character\" />"
        "  <SpriteAnimatorComponent target_sprite_comp_name=\"character\" />\n  <LuaComponent script_damage_received=\"data/scripts/scenario/${who}_report.lua\" script_death=\"data/scripts/scenario/${who}_report.lua\" />"
        xml "${xml}")
    if(NOT xml MATCHES "${who}_report")
        message(FATAL_ERROR "no sprite animator in ${source} to add the report to")
    endif()
    file(WRITE ${WORK_DIR}/copies/${source} "${xml}")
    file(WRITE ${WORK_DIR}/copies/${who}_report.lua
"function damage_received(damage, message, entity_thats_responsible, is_fatal)
    print(\"${who} hurt \" .. string.format(\"%.2f\", damage) .. \" \" .. message .. \" by \" .. entity_thats_responsible .. \" at frame \" .. GameGetFrameNum())
end
function death(damage_type_bit_field, message, entity_thats_responsible, drop_items)
    print(\"${who} death \" .. message .. \" at frame \" .. GameGetFrameNum())
end
")
    set(${out_files} ${${out_files}} ${WORK_DIR}/copies/${source} data/${source}
        ${WORK_DIR}/copies/${who}_report.lua data/scripts/scenario/${who}_report.lua PARENT_SCOPE)
endfunction()

# The FILES pair of the shipped yard without its explosive barrels, for runs whose creatures walk or
# strike where the barrels stand.
# Takes out of the yard file's text in `yard_var` every entity based on data/entities/props/<prop>.xml,
# for each prop given: an entity may override its file's components and carry a script of its own.
function(scenario_yard_without_props yard_var)
    set(yard "${${yard_var}}")
    foreach(prop IN LISTS ARGN)
        string(REGEX REPLACE "  <Entity>\n    <_Transform [^\n]*\n    <Base file=\"data/entities/props/${prop}.xml\"( />\n|>\n(      [^\n]*\n)*    </Base>\n)(    <LuaComponent [^>]*/>\n)?  </Entity>\n"
            "" yard "${yard}")
        if(yard MATCHES "props/${prop}.xml")
            message(FATAL_ERROR "the yard's ${prop} was not taken out")
        endif()
    endforeach()
    set(${yard_var} "${yard}" PARENT_SCOPE)
endfunction()

function(scenario_yard_without_barrels_files out_var)
    file(READ ${DATA_DIR}/entities/yard.xml yard)
    scenario_yard_without_props(yard explosive_barrel)
    file(WRITE ${WORK_DIR}/copies/yard_without_barrels.xml "${yard}")
    set(${out_var} ${WORK_DIR}/copies/yard_without_barrels.xml data/entities/yard.xml PARENT_SCOPE)
endfunction()

# Fails unless every text is in the last run's log.
function(scenario_expect_log)
    foreach(text IN LISTS ARGN)
        expect_in("${SCENARIO_LOG}" "${text}" "log of ${SCENARIO_DIR}")
    endforeach()
endfunction()

# Appends to the input list `list_name` a hop every `every` frames from `first` to `last`: W held for
# `held` frames, as a walker hops over what stands in its way.
function(scenario_hops list_name first last every held)
    set(input ${${list_name}})
    foreach(frame RANGE ${first} ${last} ${every})
        math(EXPR hop_end "${frame} + ${held}")
        list(APPEND input "${frame}: kd W" "${hop_end}: ku W")
    endforeach()
    set(${list_name} "${input}" PARENT_SCOPE)
endfunction()

# Fails if any text is in the last run's log.
function(scenario_expect_not_in_log)
    foreach(text IN LISTS ARGN)
        expect_not_in("${SCENARIO_LOG}" "${text}" "log of ${SCENARIO_DIR}")
    endforeach()
endfunction()

# The file as XML, read as the game reads it. kind: player, world_state, stats, magic_numbers (the
# enciphered saves) or plain; path below the run's folder.
function(scenario_save_xml out_var kind path)
    if(NOT EXISTS ${SCENARIO_DIR}/${path})
        message(FATAL_ERROR "the run left no ${path} in ${SCENARIO_DIR}")
    endif()
    # The reader logs into its working folder, which must not be the game's.
    file(MAKE_DIRECTORY ${WORK_DIR}/tool)
    execute_process(COMMAND ${SCENARIO_TOOL} xml ${kind} ${SCENARIO_DIR}/${path} WORKING_DIRECTORY ${WORK_DIR}/tool
                    RESULT_VARIABLE rc OUTPUT_VARIABLE xml ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${path} does not read as a ${kind} file: ${err}")
    endif()
    set(${out_var} "${xml}" PARENT_SCOPE)
endfunction()

# The FILES pairs of a copy of the shipped player that runs the report script
# tests/program/data/<report>.lua: every frame, or every N frames when N follows the name.
function(scenario_reporting_player_files out_var report)
    set(every "")
    if(ARGC GREATER 2)
        set(every " execute_every_n_frame=\"${ARGV2}\"")
    endif()
    file(READ ${DATA_DIR}/entities/player.xml player)
    string(REPLACE "<ControlsComponent />"
        "<ControlsComponent />\n  <LuaComponent script_source_file=\"data/scripts/scenario/${report}.lua\"${every} />"
        player "${player}")
    if(NOT player MATCHES "${report}")
        message(FATAL_ERROR "no controls in the player's file to add the report to")
    endif()
    file(WRITE ${WORK_DIR}/copies/player.xml "${player}")
    set(${out_var} ${WORK_DIR}/copies/player.xml data/entities/player.xml
        ${CMAKE_CURRENT_LIST_DIR}/data/${report}.lua data/scripts/scenario/${report}.lua PARENT_SCOPE)
endfunction()

# The saved player, world state and all-time statistics of the last run, as XML.
function(scenario_player out_var)
    scenario_save_xml(xml player save00/player.vadiriruv)
    set(${out_var} "${xml}" PARENT_SCOPE)
endfunction()

function(scenario_world_state out_var)
    scenario_save_xml(xml world_state save00/world_state.vadiriruv)
    set(${out_var} "${xml}" PARENT_SCOPE)
endfunction()

function(scenario_stats out_var)
    scenario_save_xml(xml stats save_stats/_stats.vadiriruv)
    set(${out_var} "${xml}" PARENT_SCOPE)
endfunction()

# The attribute's value on the first element of that name in the XML; fails when there is none.
function(scenario_xml_value out_var xml element attribute)
    string(REPLACE "." "[.]" pattern "<${element}[ \n]([^>]*[ \n])?${attribute}=\"([^\"]*)\"")
    if(NOT xml MATCHES "${pattern}")
        message(FATAL_ERROR "no ${element} with ${attribute} in:\n${xml}")
    endif()
    set(${out_var} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# Fails unless "<value> <comparison> <number>" holds, comparison one of LESS, GREATER, EQUAL,
# LESS_EQUAL, GREATER_EQUAL (numbers with fractions and exponents compare as numbers).
function(scenario_expect_number what value comparison number)
    if(NOT value MATCHES "^[-+]?[0-9.]+([eE][-+]?[0-9]+)?$")
        message(FATAL_ERROR "${what}: '${value}' is not a number")
    endif()
    if(NOT value ${comparison} number)
        message(FATAL_ERROR "${what}: ${value} is not ${comparison} ${number}")
    endif()
endfunction()

# The last run's one screenshot, compared with a golden image: up to one pixel in twenty may differ by
# more than 16 steps of a channel (a few moving things may stand a little apart on a loaded machine; a
# picture wrong as a whole differs in far more). With TOLVEK_WRITE_GOLDEN set the screenshot becomes the
# golden image instead (after a change of the game's look that is meant).
function(scenario_expect_golden_screenshot golden)
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shots count)
    scenario_expect_number("screenshots of ${SCENARIO_DIR}" "${count}" EQUAL 1)
    if(DEFINED ENV{TOLVEK_WRITE_GOLDEN})
        configure_file(${shots} ${golden} COPYONLY)
        message(STATUS "wrote ${golden}")
    endif()
    file(MAKE_DIRECTORY ${SCENARIO_DIR}/compare)
    execute_process(COMMAND ${SCENARIO_TOOL} compare ${shots} ${golden} 16 WORKING_DIRECTORY ${SCENARIO_DIR}/compare
                    RESULT_VARIABLE rc OUTPUT_VARIABLE counted ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT counted MATCHES "^([0-9]+) of ([0-9]+)")
        message(FATAL_ERROR "the frame ${shots} cannot be compared with ${golden}: ${err}")
    endif()
    math(EXPR allowed "${CMAKE_MATCH_2} / 20")
    scenario_expect_number("pixels of ${shots} off ${golden}" "${CMAKE_MATCH_1}" LESS_EQUAL ${allowed})
endfunction()

# A small window for pictures compared with golden images: a started-before configuration (no title
# movie) of 640 x 360 for the FILES of a run.
function(scenario_small_window_files out_var)
    set(config ${WORK_DIR}/small_window_config.xml)
    file(MAKE_DIRECTORY ${WORK_DIR})
    file(WRITE ${config} "<Config has_been_started_before=\"1\" fullscreen=\"0\" window_w=\"640\" window_h=\"360\"
  internal_size_w=\"640\" internal_size_h=\"360\" backbuffer_width=\"640\" backbuffer_height=\"360\" />\n")
    set(${out_var} ${config} save_shared/config.xml PARENT_SCOPE)
endfunction()

# [SECTION] What scenario_run puts in place

function(_scenario_fresh_folder dir no_data data files first_start shipped_window)
    fresh_folder(${dir})
    if(NOT no_data)
        if(NOT data)
            set(data ${DATA_DIR})
        endif()
        if(NOT IS_DIRECTORY "${data}")
            message(FATAL_ERROR "scenario data folder '${data}' is missing (is DATA_DIR passed?)")
        endif()
        # A copy, not links: the game writes below data/ (spliced scenes, the archive, schemas).
        file(COPY ${data}/ DESTINATION ${dir}/data)
    endif()
    list(LENGTH files count)
    math(EXPR odd "${count} % 2")
    if(odd)
        message(FATAL_ERROR "FILES takes pairs of source and target: ${files}")
    endif()
    while(files)
        list(POP_FRONT files source target)
        get_filename_component(folder ${dir}/${target} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        configure_file(${source} ${dir}/${target} COPYONLY)
    endwhile()
    # The software renderer spends most of a frame on full-size post-processing: a run draws it at the
    # world's own resolution (camera and interface keep their internal sizes) unless the scenario brings
    # its own settings, as those that compare pictures do. The window, which the background and the copy
    # to the screen fill, is a quarter of the shipped one: a sixth less processor time a run. Like the
    # logos, the title movie of a first start is skipped unless asked for: it would be drawn over the
    # first seconds of every run.
    if(NOT EXISTS ${dir}/save_shared/config.xml)
        set(settings "backbuffer_width=\"427\" backbuffer_height=\"242\" ")
        if(NOT shipped_window)
            string(APPEND settings "fullscreen=\"0\" window_w=\"640\" window_h=\"360\" ")
        endif()
        if(NOT first_start)
            string(APPEND settings "has_been_started_before=\"1\" ")
        endif()
        file(WRITE ${dir}/save_shared/config.xml "<Config ${settings}/>\n")
    endif()
endfunction()

# data/magic_numbers.xml: the data's own, or an empty one, with Escape quitting, no logo splash (so
# that the game takes over from the loading screen in the first frame), the seed and the scenario's
# keys set. The file that switches the developers' tunables off, read last, skips the splash too.
function(_scenario_write_tunables dir seed tunables)
    set(file ${dir}/data/magic_numbers.xml)
    set(xml "<MagicNumbers >\n</MagicNumbers>\n")
    if(EXISTS ${file})
        file(READ ${file} xml)
    endif()
    foreach(pair "ESC_QUITS_GAME=1" "DEBUG_NO_LOGO_SPLASHES=1" "DEBUG_SKIP_THE_START_MESSAGE=1" "WORLD_SEED=${seed}"
                 ${tunables})
        if(NOT pair MATCHES "^([A-Za-z_0-9]+)=(.*)$")
            message(FATAL_ERROR "tunable '${pair}' is not KEY=value")
        endif()
        set(key ${CMAKE_MATCH_1})
        set(value ${CMAKE_MATCH_2})
        if(xml MATCHES "[ \n]${key}=\"[^\"]*\"")
            string(REGEX REPLACE "([ \n])${key}=\"[^\"]*\"" "\\1${key}=\"${value}\"" xml "${xml}")
        else()
            string(REPLACE "<MagicNumbers" "<MagicNumbers ${key}=\"${value}\"" xml "${xml}")
        endif()
    endforeach()
    file(WRITE ${file} "${xml}")
    # The release file, read after the tunables, would show the release notes of a first start.
    set(skip_start_message 1)
    list(FIND tunables "DEBUG_SKIP_THE_START_MESSAGE=0" shown)
    if(NOT shown EQUAL -1)
        set(skip_start_message 0)
    endif()
    set(release ${dir}/data/magic_numbers_disable_debug.xml)
    if(EXISTS ${release})
        file(READ ${release} text)
        string(REPLACE "DEBUG_NO_LOGO_SPLASHES=\"0\"" "DEBUG_NO_LOGO_SPLASHES=\"1\"" text "${text}")
        string(REPLACE "DEBUG_SKIP_THE_START_MESSAGE=\"0\"" "DEBUG_SKIP_THE_START_MESSAGE=\"${skip_start_message}\"" text
            "${text}")
        file(WRITE ${release} "${text}")
    endif()
endfunction()

function(_scenario_write_playback file seed frames input)
    if(seed EQUAL 0)
        message(FATAL_ERROR "a scenario's seed may not be 0")
    endif()
    set(text "0, 16 ms : randomseed ${seed}\n")
    set(last 0)
    foreach(line IN LISTS input)
        if(NOT line MATCHES "^([0-9]+)[ ]*[,:]")
            message(FATAL_ERROR "input line '${line}' does not start with its frame number")
        endif()
        if(CMAKE_MATCH_1 LESS last OR NOT CMAKE_MATCH_1 LESS frames)
            message(FATAL_ERROR "input line '${line}': frames must rise from ${last} and stay below ${frames}")
        endif()
        set(last ${CMAKE_MATCH_1})
        string(APPEND text "${line}\n")
    endforeach()
    string(APPEND text "${frames}, 16 ms : kd Escape\n")
    file(WRITE ${file} "${text}")
endfunction()

# Whether the picture's pixel at (x, y) or one beside it (a window scales the picture) is a flower's
# pink, however dim the light: red well over green and blue over green (soil, grass and stems have less
# blue than green, the dusk sky about as much red as blue but more green than a blossom).
function(scenario_pink_near out_var shot x y)
    set(${out_var} OFF PARENT_SCOPE)
    foreach(dy -1 0 1)
        foreach(dx -1 0 1)
            math(EXPR px "${x} + ${dx}")
            math(EXPR py "${y} + ${dy}")
            execute_process(COMMAND ${SCENARIO_TOOL} pixel ${shot} ${px} ${py} OUTPUT_VARIABLE pixel
                            RESULT_VARIABLE rc)
            if(rc EQUAL 0 AND pixel MATCHES " ([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])")
                math(EXPR r "0x${CMAKE_MATCH_1}")
                math(EXPR g "0x${CMAKE_MATCH_2}")
                math(EXPR b "0x${CMAKE_MATCH_3}")
                math(EXPR r_over "${r} * 10 - ${g} * 18")
                math(EXPR b_over "${b} * 10 - ${g} * 12")
                if(r_over GREATER 0 AND b_over GREATER 0 AND r GREATER 24)
                    set(${out_var} ON PARENT_SCOPE)
                    return()
                endif()
            endif()
        endforeach()
    endforeach()
endfunction()

# The last run's one screenshot and its width: a steering logs places in the configuration's internal
# 1280 x 720 pixels, while the shot has the window's size.
function(scenario_one_shot_and_width shot_var width_var)
    file(GLOB shot ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shot count)
    scenario_expect_number("screenshots of ${SCENARIO_DIR}" "${count}" EQUAL 1)
    execute_process(COMMAND ${SCENARIO_TOOL} pixel ${shot} 0 0 OUTPUT_VARIABLE size)
    if(NOT size MATCHES "^([0-9]+)x")
        message(FATAL_ERROR "the screenshot ${shot} does not read")
    endif()
    set(${shot_var} ${shot} PARENT_SCOPE)
    set(${width_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Moves the last run's screenshots to ${WORK_DIR}/<folder>, so that the next run of the folder takes its
# own (a new game's picture before its continue's).
function(scenario_shots_aside folder)
    file(GLOB shots ${SCENARIO_DIR}/screenshots/*.png)
    file(REMOVE_RECURSE ${WORK_DIR}/${folder})
    file(MAKE_DIRECTORY ${WORK_DIR}/${folder})
    file(COPY ${shots} DESTINATION ${WORK_DIR}/${folder})
    file(REMOVE ${shots})
endfunction()

# How many of the items of the list `before` the list `after` holds too (the world cells a new game
# showed a flower at, shown again by its continue).
function(scenario_count_kept out_var before after)
    set(kept 0)
    foreach(item IN LISTS before)
        list(FIND after "${item}" at)
        if(at GREATER -1)
            math(EXPR kept "${kept} + 1")
        endif()
    endforeach()
    set(${out_var} ${kept} PARENT_SCOPE)
endfunction()

# The last run's screenshots, `count` of them, in the order they were taken: a picture's name ends in
# the frame it was taken at (the mouse's place before it, so two taken in one second may sort the other
# way by name).
function(scenario_shots_by_frame out_var count)
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shots found)
    scenario_expect_number("screenshots of ${SCENARIO_DIR}" "${found}" EQUAL ${count})
    set(keyed "")
    foreach(shot IN LISTS shots)
        # The game writes the frame with a fixed number of digits, so the keys sort as numbers.
        string(REGEX MATCH "([0-9]+)[.]png$" ignored ${shot})
        list(APPEND keyed "${CMAKE_MATCH_1}|${shot}")
    endforeach()
    list(SORT keyed)
    list(TRANSFORM keyed REPLACE "^[0-9]+[|]" "")
    set(${out_var} ${keyed} PARENT_SCOPE)
endfunction()
