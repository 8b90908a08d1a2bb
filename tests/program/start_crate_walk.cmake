# A new player in world 31337 walks west from the start into the crate lying beside it on the crest of
# the hill, which stops it (a body is ground), and kicks it off the crest: the crate flies off west and
# the player, not swept along by its own kick, walks on down the slope, then turns and walks back east
# past the start. Walked into before bodies were ground, the crate pushed the hill's soil aside and the
# soil came back where the player stood, who had to come out of it. A picture is taken at each turn.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The player walks west until it comes to stand against the crate, whose kick, aimed west a little up,
# sends it off the crest; swept along by the crate, the kicker flew 40 px with it, and a player who
# stayed in the hill stood at 189.5 for good.
scenario_run(west SEED 31337 FRAMES 1800 STEER start_crate_west.lua)
scenario_player(player)
scenario_xml_value(west_x "${player}" _Transform position.x)
scenario_expect_number("the player's x after its walk west from 210" "${west_x}" LESS 160)

# Back east from there past the start at 210, hopping where the walker is held up: over the ledge at head
# height by the chest on the way up the crest, and over the kicked crate where it lies in the dip. The
# steering gives up when the walk east takes more than five seconds.
scenario_run(both_ways SEED 31337 FRAMES 1800 STEER start_crate_both_ways.lua
    FILES ${CMAKE_CURRENT_LIST_DIR}/steer/start_crate_west.lua data/scripts/scenario/start_crate_west.lua)
scenario_player(player)
scenario_xml_value(east_x "${player}" _Transform position.x)
scenario_expect_number("the player's x after its walk back east from ${west_x}" "${east_x}" GREATER 250)
scenario_xml_value(hp "${player}" DamageModelComponent hp)
scenario_xml_value(max_hp "${player}" DamageModelComponent max_hp)
scenario_expect_number("the walking player's hp" "${hp}" EQUAL ${max_hp})
