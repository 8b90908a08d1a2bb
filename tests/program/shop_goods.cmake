# The shop east of the start at a new game, in the world where its flask lay unpriced by the wand, free
# to take (1974130368), and in two more: once its goods come to rest each lies on the ground in the
# shop's floor where it was set, priced, its label showing the price; E by a good the player cannot pay
# for leaves it and the gold, and a good the gold from the way pays for is bought
# (tests/program/steer/shop_goods.lua).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 1974130368 1498456392 621588902)
    scenario_run(shop_${seed} SEED ${seed} FRAMES 4000 STEER shop_goods.lua)
    scenario_expect_log("left with")
endforeach()
