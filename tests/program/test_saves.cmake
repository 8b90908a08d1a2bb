# The developer's test-save browser through the real program: started with "-load_test_save" the game
# shows the prepared player files instead of starting; the "boss" filter leaves the ruins save, and
# choosing it starts the game with that player (its own wallet and wand) in the ruins hall, where its
# name puts it. The run saves that player at exit.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(saves ${CMAKE_CURRENT_LIST_DIR}/../../_test_saves)
set(ruins "02,ruins_hall,ruins_boss,1130,1130.xml")
set(rich "01,rich_start,hills,190,-130.xml")

# Window pixels of the 1280 x 720 window over the 1024 x 576 picture: the "boss" filter at (39, 154), the
# first listed file at (360, 169).
scenario_run(browser FRAMES 300 SHIPPED_WINDOW ARGS -single_threaded_loading -load_test_save
    FILES ${saves}/${ruins} _test_saves/${ruins} ${saves}/${rich} _test_saves/${rich}
    INPUT "20: kd F2" "21: ku F2" "40: mm 39 154" "41: md 39 154 left" "43: mu 39 154 left"
          "60: kd F2" "61: ku F2" "80: mm 360 169" "81: md 360 169 left" "83: mu 360 169 left"
          "200: kd F2" "201: ku F2" "290: kd F2" "291: ku F2")
scenario_expect_log("Loading player: ??SAV/player\n" "player saved to: ??SAV/player.vadiriruv\n")
scenario_expect_not_in_log("Loading player (new)")
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("screenshots of the browser and of the game" "${count}" EQUAL 4)

# The prepared player stands on the hall's floor, a fall of a few cells below its start (1280, 930); the
# ruins' creatures may have shot or shoved it a little along the floor.
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_xml_value(y "${player}" _Transform position.y)
scenario_expect_number("the player's x" "${x}" GREATER 1230)
scenario_expect_number("the player's x" "${x}" LESS 1330)
scenario_expect_number("the player's y" "${y}" GREATER 929)
scenario_expect_number("the player's y" "${y}" LESS 967)
scenario_xml_value(money "${player}" WalletComponent money)
scenario_expect_number("the prepared player's gold" "${money}" EQUAL 120)
string(REGEX MATCHALL "tags=\"item,wand\"" wands "${player}")
list(LENGTH wands wand_count)
scenario_expect_number("the prepared player's wands" "${wand_count}" EQUAL 1)

# The browser's ordinary start continues the saved game: the same player, where it was left.
scenario_run(browser AGAIN FRAMES 200 ARGS -single_threaded_loading -load_test_save
    INPUT "40: mm 356 150" "41: md 356 150 left" "43: mu 356 150 left" "150: kd F2" "151: ku F2")
scenario_expect_log("Loading player: ??SAV/player\n")
scenario_expect_not_in_log("Loading player (new)")
scenario_player(player)
scenario_xml_value(money "${player}" WalletComponent money)
scenario_expect_number("the continued player's gold" "${money}" EQUAL 120)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the continued player's x" "${x}" GREATER 1270)
