# The hills' grass lies on the ground that holds it. Around the start the camp's oil pit and pond, the
# shaft, the spring and the healing basin west of it are stamped into the hills after their grass has
# grown; the grass is static turf, and the start's banks (data/biome/_pixel_scenes.xml) trim the loose soil
# beside their cuts back to slopes it stands on, so that none is left hanging in the air five seconds
# into a new game (strips of it hung over the pit, the pond, the spring and the basin where the soil
# under them slid in, and one at head height on the pit's west rim held a player walking west). The grass
# on the ground stays: the count of it around the start stays high.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(start FRAMES 300)
scenario_saved_cells(grass grass -260 -260 400 -40)
scenario_expect_number("grass cells around the start" "${grass}" GREATER 200)
# The shaft's mouth (x 14 to 38) is left out: the soil of its rim trickles down it grain by grain, and
# the grass on it follows. How far the trickling has worn the rim back differs from run to run; grass on
# the worn slope leans on the soil diagonally below it and is held.
foreach(span "-260 14" "38 400")
    separate_arguments(span)
    list(GET span 0 x0)
    list(GET span 1 x1)
    scenario_saved_cells(unheld grass ${x0} -260 ${x1} -40 UNHELD)
    scenario_expect_number("grass cells from x ${x0} to ${x1} with air under them" "${unheld}" EQUAL 0)
endforeach()

# A player walking west from the start in world 777, hopping over the shaft's mouth and where it stalls,
# goes on over the shaft, the spring and the healing basin (tests/program/steer/grass_west.lua); under
# the strip that hung at head height on the pit's west rim it stood at x 48 for good.
scenario_run(west SEED 90210 TUNABLES WORLD_SEED=777 FRAMES 3600 STEER grass_west.lua)
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the player's x after the walk west from 210" "${x}" LESS -100)
