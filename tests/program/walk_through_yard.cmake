# A new player who only walks east from the start, through the yard past its barrels, comes to no harm,
# in a world (4242) whose hills rise over the barrels' places and one (4246) whose hills rise over the
# start itself: the barrels are lifted out onto the ground, the player climbs out of the
# hill and walks on, past the yard's dummies and over the gold dust heaped at the foot of the slope
# beyond them in 4242. A picture is taken by the barrels and at the end.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The yard's bodies are ground, as a player finds them: the walk hops over them as a player would,
# where it stalls (tests/program/steer/yard_walk.lua); the yard's barrels are stepped over.
foreach(seed 4242 4246)
    scenario_run(walk_${seed} SEED ${seed} FRAMES 3600 STEER yard_walk.lua)
    scenario_expect_log("Finding player pos: ")
    scenario_player(player)
    scenario_xml_value(x "${player}" _Transform position.x)
    scenario_expect_number("world ${seed}: the player's x at the end of the walk from 210" "${x}" GREATER 400)
    scenario_xml_value(hp "${player}" DamageModelComponent hp)
    scenario_xml_value(max_hp "${player}" DamageModelComponent max_hp)
    scenario_expect_number("world ${seed}: the walking player's hp" "${hp}" EQUAL ${max_hp})
    scenario_stats(stats)
    scenario_xml_value(dead "${stats}" session dead)
    scenario_expect_number("world ${seed}: the session's dead flag" "${dead}" EQUAL 0)
endforeach()
