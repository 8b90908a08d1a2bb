# The shop in the running game. A player with 150 gold starts on the shop's floor beside the homing wand
# priced 100; E, pressed once it stands, buys it: the saved player has 50 gold, 100 spent, and the wand in
# its quick inventory without its price parts. With 99 gold E, pressed three times, only shows the
# not-enough-gold hint and the wand stays (steer/shop_buy.lua).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(by_the_shop DESIGN_PLAYER_START_POS_X=384 DESIGN_PLAYER_START_POS_Y=-200)

function(player_with_gold gold)
    file(READ ${DATA_DIR}/entities/player.xml text)
    string(REPLACE "<WalletComponent />" "<WalletComponent money=\"${gold}\" />" text "${text}")
    file(WRITE ${WORK_DIR}/player_${gold}.xml "${text}")
endfunction()

player_with_gold(150)
scenario_run(buy SEED 4242 FRAMES 1200 TUNABLES ${by_the_shop} ARGS -single_threaded_loading STEER shop_buy.lua
    FILES ${WORK_DIR}/player_150.xml data/entities/player.xml)
scenario_player(player)
scenario_xml_value(money "${player}" WalletComponent money)
scenario_xml_value(spent "${player}" WalletComponent money_spent)
scenario_expect_number("gold left after the purchase" "${money}" EQUAL 50)
scenario_expect_number("gold spent" "${spent}" EQUAL 100)
string(FIND "${player}" "name=\"inventory_quick\"" quick_at)
string(SUBSTRING "${player}" ${quick_at} -1 from_quick)
expect_in("${from_quick}" "wand_homing.png" "the quick inventory after the purchase")
expect_not_in("${player}" "shop_cost" "the bought wand")

player_with_gold(99)
scenario_run(short SEED 4242 FRAMES 1200 TUNABLES ${by_the_shop} ARGS -single_threaded_loading STEER shop_buy.lua
    FILES ${WORK_DIR}/player_99.xml data/entities/player.xml)
scenario_expect_log("three presses bought nothing")
scenario_player(player)
scenario_xml_value(money "${player}" WalletComponent money)
scenario_expect_number("gold kept when short of the price" "${money}" EQUAL 99)
expect_not_in("${player}" "wand_homing.png" "the player short of the price")
