# World 777 from its start, walked east holding D with a hop wherever the walker stalls
# (tests/program/steer/leaning_crate.lua): it stops on the pressure plate (x 636) until the brick gate
# is open (a hop clears the plate, and the closed gate is a wall to walkers); past the gate (x 656) it
# comes to a crate of the hills leaning on the slope (x 876), whose left corner hangs two rows over the
# walker's front column and whose lower face stands beside its head. A hop there met that corner as a
# ceiling, and the walker stood wedged under it, neither walking nor hopping on, for as long as it held
# D and hopped (a stuck kick never came, each hop restarting the count). A head that grazes a corner
# one pixel wide slips past it: the next hop rises beside the corner and over the crate.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(leaning_crate SEED 777 FRAMES 3600 STEER leaning_crate.lua ARGS -single_threaded_loading)
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the walker's x past the leaning crate" "${x}" GREATER_EQUAL 920)
