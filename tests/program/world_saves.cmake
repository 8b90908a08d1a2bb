# A game over our data set: the world loads without audio errors, the player spawns without a gamepad,
# and all is saved when the player quits; the next start continues it: the saved world state, seed,
# frame, time and player come back.
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
set(dir ${WORK_DIR}/world)
fresh_folder(${dir})
file(MAKE_DIRECTORY ${dir}/data)
file(GLOB entries LIST_DIRECTORIES true ${DATA_DIR}/*)
foreach(entry ${entries})
    get_filename_component(name ${entry} NAME)
    if(NOT name STREQUAL "magic_numbers.xml")
        file(CREATE_LINK ${entry} ${dir}/data/${name} SYMBOLIC)
    endif()
endforeach()
file(WRITE ${dir}/data/magic_numbers.xml "<MagicNumbers ESC_QUITS_GAME=\"1\" WORLD_SEED=\"777\" >\n</MagicNumbers>\n")
file(WRITE ${dir}/quit.txt "0, 16 ms : randomseed 4242\n90, 16 ms : kd 41 27\n")

run_program(${dir} out -always_store_userdata_in_workdir -single_threaded_loading -play quit.txt)
file(READ ${dir}/logger.txt log)
foreach(line "World seed: 777\n" "Generating world state\n" "Loading 1 : " "Loading took: "
        "SpawnPlayer, because no joystick is connected\n" "Loading player (new): data/entities/player.xml\n"
        "player saved to: ??SAV/player.vadiriruv\n")
    expect_in("${log}" "${line}" "first run")
endforeach()
expect_not_in("${log}" "couldn't find material" "first run")
expect_not_in("${log}" "Couldn't load file: \n" "first run: an image of an empty name")
# Every bank the game asks for at its start is in the data set, and every sound of it reads.
expect_not_in("${log}" "Audio error" "first run")
foreach(file world_state.vadiriruv player.vadiriruv world/.stream_info world/world_tree.bin world/world_sim.bin
        world/world_pixel_scenes.xml)
    expect_file(${dir}/save00/${file})
endforeach()

# Another seed asked for: the saved world's stands.
file(WRITE ${dir}/data/magic_numbers.xml "<MagicNumbers ESC_QUITS_GAME=\"1\" WORLD_SEED=\"778\" >\n</MagicNumbers>\n")
file(REMOVE ${dir}/logger.txt)
run_program(${dir} out -always_store_userdata_in_workdir -single_threaded_loading -play quit.txt)
file(READ ${dir}/logger.txt log)
expect_in("${log}" "Loading world state: ??SAV/world_state.vadiriruv\n" "second run")
expect_in("${log}" "Loading player: ??SAV/player\n" "second run")
expect_not_in("${log}" "Loading player (new)" "second run")
expect_in("${log}" "World seed: 777\n" "second run")
expect_not_in("${log}" "Generating world state" "second run")
