# World 777 from its start, in the shipped window: the walker kicks the crate beside the start out of its
# way and walks west holding left, without a hop, over the camp's rock ledge, where the healing and
# polymorphine flasks lie pushed together against the ledge's west post. A flask is a small loose body,
# which a walker steps over: the first one stood higher than the walker climbs, and the walker stood on
# the ledge (x 158) pushing glass it cannot move from the third second until its stuck kick flung the
# flasks away more than four seconds later.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(camp_walk SEED 777 FRAMES 330 SHIPPED_WINDOW
    INPUT "60: kd A" "100: mm 300 300" "110: kd F" "112: ku F" "320: ku A" ARGS -single_threaded_loading)
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the walker's x after four and a half seconds of A from 210" "${x}" LESS 130)
