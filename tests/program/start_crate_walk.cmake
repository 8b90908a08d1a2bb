# A new player in world 31337 walks west from the start into the crate lying beside it on the crest of
# the hill, which stops it (a body is ground), and kicks it off the crest: the crate flies off west and
# the player, not swept along by its own kick, walks on down the slope, then turns and walks back east
# past the start. Walked into before bodies were ground, the crate pushed the hill's soil aside and the
# soil came back where the player stood, who had to come out of it. A picture is taken at each turn.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# Frames 130 to 250 of A take the player about 80 px west, down to the dip before the pond: it comes to
# stand against the crate, whose kick, aimed west a little up, lands at 178 (from 168 when the crate lay
# a little nearer, before the camp's pit was remade: a kick at 150 now falls short); swept along by the crate,
# the kicker flew 40 px with it, and a player who stayed in the hill stood at 189.5 for good.
scenario_run(west SEED 31337 FRAMES 262
    INPUT "130: kd A" "140: mm 60 110" "160: kd F" "162: ku F" "250: ku A" "255: kd F2" "256: ku F2")
scenario_player(player)
scenario_xml_value(west_x "${player}" _Transform position.x)
scenario_expect_number("the player's x after two seconds of A from 210" "${west_x}" LESS 160)

# Five seconds of D from there take it back east past the start at 210, with a hop over the ledge at
# head height by the chest on the way up the crest, and a second one a second later for the ledge
# when the first went over something in the dip (half a second each: the kicked crate may lie in the
# dip, and a quarter-second hop no longer cleared it).
scenario_run(both_ways SEED 31337 FRAMES 562
    INPUT "130: kd A" "140: mm 60 110" "160: kd F" "162: ku F" "250: ku A" "251: kd D" "300: kd W" "330: ku W"
          "360: kd W" "390: ku W" "550: ku D" "555: kd F2" "556: ku F2")
scenario_player(player)
scenario_xml_value(east_x "${player}" _Transform position.x)
scenario_expect_number("the player's x after five seconds of D back from ${west_x}" "${east_x}" GREATER 250)
scenario_xml_value(hp "${player}" DamageModelComponent hp)
scenario_xml_value(max_hp "${player}" DamageModelComponent max_hp)
scenario_expect_number("the walking player's hp" "${hp}" EQUAL ${max_hp})
