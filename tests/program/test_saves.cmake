# The developer's test-save browser through the real program: started with "-load_test_save" the game
# shows the prepared player files instead of starting, with a filter for each biome they are in; the
# "ruins_boss" filter leaves the ruins save, and choosing it starts the game with that player (its own
# wallet and wand) in the ruins hall, where its name puts it. The run saves that player at exit. A
# prepared player whose start lies inside a world's hill starts on the hill instead.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(saves ${CMAKE_CURRENT_LIST_DIR}/../../_test_saves)
set(ruins "02,ruins_hall,ruins_boss,1130,1130.xml")
set(rich "01,rich_start,hills,190,-130.xml")

# The steering clicks the "ruins_boss" filter and the first listed file where they stand in the shipped window,
# and pictures the browser before and after the filter, the player as it appears and at rest.
scenario_run(browser FRAMES 1500 SHIPPED_WINDOW ARGS -single_threaded_loading -load_test_save
    FILES ${saves}/${ruins} _test_saves/${ruins} ${saves}/${rich} _test_saves/${rich}
    STEER test_saves.lua)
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
# An entity's tags are written in the order the game first met each name, so either order counts.
string(REGEX MATCHALL "tags=\"(item,wand|wand,item)\"" wands "${player}")
list(LENGTH wands wand_count)
scenario_expect_number("the prepared player's wands" "${wand_count}" EQUAL 1)

# The browser's ordinary start continues the saved game: the same player, where it was left.
scenario_run(browser AGAIN FRAMES 1500 ARGS -single_threaded_loading -load_test_save
    STEER test_saves_continue.lua)
scenario_expect_log("Loading player: ??SAV/player\n")
scenario_expect_not_in_log("Loading player (new)")
scenario_player(player)
scenario_xml_value(money "${player}" WalletComponent money)
scenario_expect_number("the continued player's gold" "${money}" EQUAL 120)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the continued player's x" "${x}" GREATER 1270)

# The prepared rich player in a world whose hill covers the start its name gives (190, -130): it starts
# on the hill in the open, breathing, where it stood buried and suffocated (steer/test_save_open.lua).
scenario_run(buried SEED 1498456392 FRAMES 1500 SHIPPED_WINDOW ARGS -single_threaded_loading -load_test_save
    FILES ${saves}/${rich} _test_saves/${rich} STEER test_save_open.lua)
scenario_expect_log("Loading player: ??SAV/player\n")
scenario_expect_not_in_log("Loading player (new)")

# A player who packed the data with -selkor_pak starts from a folder whose data/data.wak the game reads
# first: the browser still lists the two files beside data/ (the archive holds only data/), and its
# ruins save starts the game as above. The archive is packed from the run's own prepared data, so that
# it holds the run's tunables.
scenario_run(packed FRAMES 30 SHIPPED_WINDOW ARGS -single_threaded_loading -load_test_save
    FILES ${saves}/${ruins} _test_saves/${ruins} ${saves}/${rich} _test_saves/${rich})
run_program(${SCENARIO_DIR} out -always_store_userdata_in_workdir -selkor_pak)
expect_file(${SCENARIO_DIR}/data/data.wak)
scenario_run(packed AGAIN FRAMES 1500 ARGS -single_threaded_loading -load_test_save STEER test_saves.lua)
scenario_expect_log("Loading player: ??SAV/player\n")
scenario_expect_not_in_log("Loading player (new)")
scenario_player(player)
scenario_xml_value(money "${player}" WalletComponent money)
scenario_expect_number("the prepared player's gold, from the packed data" "${money}" EQUAL 120)
