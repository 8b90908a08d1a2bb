# The shower over the hills after the start wets the start without drowning it: its water soaks into
# the ground. A player who waits out the shower (a minute and a half) and a little more finds the start
# yard free of standing rain water and walks east through it without swimming; the camp's oil pit, west
# of the start, does not have its oil washed out of its bowl (the pooled rain had lifted it out).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The walk east hops over what holds it up, as a player does over the dummies and the rise to the
# gantry; the steering gives up when the walk takes more than ten seconds.
scenario_run(weather SEED 6021 FRAMES 12000 STEER start_weather.lua)
scenario_expect_log("Finding player pos: ")
# The yard between the start and the gantry, from the sky down to below the walking ground.
scenario_saved_cells(rain rain_water 190 -260 340 -60)
scenario_expect_number("rain water standing in the yard" "${rain}" LESS 40)
scenario_saved_cells(water water 190 -260 340 -60)
scenario_expect_number("water standing in the yard" "${water}" LESS 40)
# The camp's oil pit (x 50 to 76, its brim at y -104) burns its oil away in time; what the rain must not
# do is lift it out of the bowl and wash it into the pond and the yard east of it. (Whether the pit still
# burns is checked where the player stays near it: start_after_five_minutes.cmake.)
scenario_saved_cells(washed oil 78 -260 340 -60)
scenario_expect_number("oil washed out of the pit" "${washed}" LESS 20)
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the player's x after its walk east from 210" "${x}" GREATER 400)
# Out of the water: full lungs at the end of the walk (the practice yard's shelf may drop a rock on the
# way, so the player's hit points are not what this run is about).
scenario_xml_value(air "${player}" DamageModelComponent air_in_lungs)
scenario_xml_value(lungs "${player}" DamageModelComponent air_in_lungs_max)
scenario_expect_number("the air in the player's lungs" "${air}" EQUAL ${lungs})
scenario_xml_value(hp "${player}" DamageModelComponent hp)
scenario_expect_number("the player's hp" "${hp}" GREATER 0)
