# Creatures in the running game. The test hills place a grazer and a cave brute a little east of the
# player's start; test copies of both and of the player report every hit and their death. The brute
# hunts: within half a minute the grazer is dead (at about frame 230 when it falls to the first blows);
# a player who shoots at it with the bolt wand is hurt by its club and kills it.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(files ${CMAKE_CURRENT_LIST_DIR}/data/creatures_hills.lua data/scripts/biomes/hills.lua)
scenario_reporting_copy(entities/animals/grazer.xml grazer files)
# The scenario's grazer falls to one or two blows: a shipped grazer that runs after the first blow can
# outrun the brute past the ten seconds on a loaded machine.
file(READ ${WORK_DIR}/copies/entities/animals/grazer.xml grazer)
string(REPLACE "hp=\"0.8\" max_hp=\"0.8\"" "hp=\"0.5\" max_hp=\"0.5\"" grazer "${grazer}")
if(NOT grazer MATCHES "max_hp=\"0.5\"")
    message(FATAL_ERROR "the grazer's hit points were not found to lower")
endif()
file(WRITE ${WORK_DIR}/copies/entities/animals/grazer.xml "${grazer}")
scenario_reporting_copy(entities/animals/cave_brute.xml brute files)
scenario_reporting_copy(entities/player.xml player files)

# The yard without its explosive barrels, which stand where the brute comes down: they stand in the way
# of the hunt, and bolts would set them off, so that the blast, not the bolts, would kill the brute.
scenario_yard_without_barrels_files(yard_files)
list(APPEND files ${yard_files})
# The hunt, with herds in which the cave folk leave the player alone, so that the brute has only the
# grazer to hunt. A grazer that runs after the first blow may lead the brute down the gantry's ramp and
# over the hills a while: the hunt has half a minute.
file(READ ${DATA_DIR}/genome_relations.csv herds)
string(REPLACE "cavefolk,0,0,100,50" "cavefolk,100,0,100,50" herds "${herds}")
if(NOT herds MATCHES "cavefolk,100,0,100,50")
    message(FATAL_ERROR "the cave folk's row of the herd table was not found")
endif()
file(WRITE ${WORK_DIR}/copies/peaceful_genome_relations.csv "${herds}")
scenario_run(hunt SEED 4242 FRAMES 1800 ARGS -single_threaded_loading
    FILES ${files} ${WORK_DIR}/copies/peaceful_genome_relations.csv data/genome_relations.csv)
scenario_expect_log("creature placed grazer" "creature placed cave_brute" "grazer death")
scenario_expect_not_in_log("Error! Genome" "herd id crash" "LUA Error")

# The player fights back: the fire button held, the bolt wand aimed at the brute as it comes down the
# slope, the player stepping back west whenever it comes within reach (bolts fired from inside the
# brute's reach pass it), and the bolts hurt the brute until it dies. This player has ten times the hit
# points, so that the brute's club cannot end the fight first. The brute stands west of the gantry: the
# gantry's scene, placed after the hills' set-up, lays its floor below the hills farther east, and a
# brute set down over it drops into that hollow and wanders off east out of it.
file(READ ${CMAKE_CURRENT_LIST_DIR}/data/creatures_hills.lua hills)
string(REPLACE "{ { \"grazer\", 286 }, { \"cave_brute\", 306 } }" "{ { \"cave_brute\", 270 } }" hills "${hills}")
file(WRITE ${WORK_DIR}/copies/brute_hills.lua "${hills}")
file(READ ${WORK_DIR}/copies/entities/player.xml player)
string(REPLACE "hp=\"4\" max_hp=\"4\"" "hp=\"40\" max_hp=\"40\"" player "${player}")
file(WRITE ${WORK_DIR}/copies/sturdy_player.xml "${player}")
list(REMOVE_AT files 0 1)
# Nor does the fight's yard hold its target dummies or the crate by the start: they stand on the ground
# between the player, who steps back west past the crate, and the slope the brute comes down, and take
# the bolts meant for the brute.
list(GET yard_files 0 yard_copy)
file(READ ${yard_copy} yard)
scenario_yard_without_props(yard target_dummy yard_crate)
file(WRITE ${WORK_DIR}/copies/yard_in_the_clear.xml "${yard}")
# Nor are the start's loose items laid out: stepping back west the player stands among the flasks there,
# and a bolt that bursts the flask of polymorphine makes a sheep of the player, who then cannot fire.
file(WRITE ${WORK_DIR}/copies/no_start_items.xml "<Entity name=\"start_items\" />\n")
scenario_run(fight SEED 4242 FRAMES 1800 ARGS -single_threaded_loading STEER creatures_fight.lua
    FILES ${files} ${WORK_DIR}/copies/brute_hills.lua data/scripts/biomes/hills.lua
          ${WORK_DIR}/copies/sturdy_player.xml data/entities/player.xml
          ${WORK_DIR}/copies/no_start_items.xml data/entities/start_items.xml
          ${WORK_DIR}/copies/yard_in_the_clear.xml data/entities/yard.xml)
scenario_expect_log("creature placed cave_brute" "brute death $damage_projectile")
string(REGEX MATCHALL "brute hurt [0-9.]+ \\$damage_projectile" bolts "${SCENARIO_LOG}")
list(LENGTH bolts bolt_count)
scenario_expect_number("bolts that hurt the brute" "${bolt_count}" GREATER 0)

# A player who does not fight back is clubbed: the brute's blows are melee hits of 0.4 to 0.6. The
# brute comes in wandering (the player is not yet there at its first look) and, wandering, hunts no one;
# a look that turns to its own herd forgets its prey till the next; and a route it took while wandering
# it walks to the end before it hunts again. So it may pass the player by once and walk off east: twenty
# seconds give the hunt time to come back (the first blow has come at about frame 110).
scenario_run(club SEED 4242 FRAMES 1200 ARGS -single_threaded_loading
    FILES ${files} ${WORK_DIR}/copies/brute_hills.lua data/scripts/biomes/hills.lua)
string(REGEX MATCHALL "player hurt 0\\.[456][0-9] \\$damage_melee" blows "${SCENARIO_LOG}")
list(LENGTH blows blow_count)
scenario_expect_number("the brute's blows on the player" "${blow_count}" GREATER 0)
