# A game over our data set: the world loads without audio errors, the player spawns without a gamepad,
# and all is saved when the player quits; the next start continues it: the saved world state, seed,
# frame, time and player come back.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(world SEED 777 FRAMES 90 ARGS -single_threaded_loading)
scenario_expect_log("World seed: 777\n" "Generating world state\n" "Loading 1 : " "Loading took: "
    "SpawnPlayer, because no joystick is connected\n" "Loading player (new): data/entities/player.xml\n"
    "player saved to: ??SAV/player.vadiriruv\n")
scenario_expect_not_in_log("couldn't find material")
# No image of an empty name is asked for.
scenario_expect_not_in_log("Couldn't load file: \n")
# Every bank the game asks for at its start is in the data set, and every sound of it reads.
scenario_expect_not_in_log("Audio error")
foreach(file world_state.vadiriruv player.vadiriruv world/.stream_info world/world_tree.bin world/world_sim.bin
        world/world_pixel_scenes.xml)
    expect_file(${SCENARIO_DIR}/save00/${file})
endforeach()

# Another seed asked for: the saved world's stands.
scenario_run(world AGAIN SEED 778 FRAMES 90 ARGS -single_threaded_loading)
scenario_expect_log("Loading world state: ??SAV/world_state.vadiriruv\n" "Loading player: ??SAV/player\n"
    "World seed: 777\n")
scenario_expect_not_in_log("Loading player (new)" "Generating world state")
