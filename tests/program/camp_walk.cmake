# World 777 from its start, in the shipped window: the walker kicks the crate beside the start out of its
# way and walks west holding left, without a hop, over the camp's rock ledge, where the healing and
# polymorphine flasks lie pushed together against the ledge's west post. A flask is a small loose body,
# which a walker steps over: the first one stood higher than the walker climbs, and the walker stood on
# the ledge (x 158) pushing glass it cannot move from the third second until its stuck kick flung the
# flasks away more than four seconds later.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The steering gives up when the walk west takes more than four and a half seconds.
scenario_run(camp_walk SEED 777 FRAMES 1800 SHIPPED_WINDOW STEER camp_walk.lua ARGS -single_threaded_loading)
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the walker's x after its walk west from 210" "${x}" LESS 130)
