-- The inventory click run: once the player stands and aims up and to the west, I opens the inventory
-- screen; a click on it, then the button pressed again and held while I closes the screen, and let go
-- only once it is closed. The run waits a little after, for a shot that should not come.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x - 107, y - 117 )
	steer.wait_for_aim()
	steer.tap( "I" )
	steer.wait_until( "the inventory screen", 60, steer.inventory_open )
	steer.log( "the inventory screen is open" )
	steer.mouse_down( "left" )
	steer.wait( 10 )
	steer.mouse_up( "left" )
	steer.wait( 20 )
	steer.mouse_down( "left" )
	steer.wait( 10 )
	steer.tap( "I" )
	steer.wait_until( "the inventory screen to close", 60, function() return not steer.inventory_open() end )
	steer.log( "the inventory screen is closed, the button still held" )
	steer.wait( 20 )
	steer.mouse_up( "left" )
	-- Long enough for a shot of the held button to leave the wand and be counted.
	steer.wait( 50 )
end
