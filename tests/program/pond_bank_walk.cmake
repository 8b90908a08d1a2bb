# A walker in the camp's pond walks back east out of it, D held alone without a hop, up the bank onto the
# flasks' rock ledge (tests/program/steer/pond_bank_walk.lua). Over the bank's bare sand the ledge's west
# face stood six rows high, and the walker stood pushing against it until it hopped. Two worlds, whose
# sand settles differently on the bank.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 927229224 1935439395)
    scenario_run(pond_bank_${seed} SEED ${seed} FRAMES 1800 STEER pond_bank_walk.lua)
    scenario_expect_log("steer: in the pond at " "steer: up on the ledge at ")
endforeach()
