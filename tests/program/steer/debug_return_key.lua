-- The developer's return key: debug mode and the developer keys on, the homing wand by the start
-- picked up; then return takes the player out of the world, and once it is gone, return again with the
-- mouse far to the west brings it back there.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/debug_keys.lua" )

-- With TOGGLE false the run only picks the wand up, for the place the player stays at.
TOGGLE = TOGGLE == nil and true or TOGGLE

function steer.run()
	debug_keys.debug_mode()
	debug_keys.view_settings( { "keys" } )
	local x, y = steer.player_pos()
	local wand = steer.nearest_looking( "wand", "wand_homing.png", x, y )
	if wand == nil then
		error( "no homing wand in the world", 0 )
	end
	steer.log( string.format( "picked the wand up after %d presses of E", debug_keys.pick_up( wand ) ) )
	steer.wait( 20 )
	x, y = steer.player_pos()
	steer.log( string.format( "the player stands at %.1f %.1f", x, y ) )
	if not TOGGLE then
		return
	end
	steer.tap( "Return" )
	steer.wait_until( "the player to be taken out", 60, function() return steer.player() == nil end )
	steer.mouse_to( 200, 300 )
	steer.wait( 10 )
	steer.tap( "Return" )
	steer.wait_until( "the player to come back", 60, function() return steer.player() ~= nil end )
	steer.wait( 40 )
	x, y = steer.player_pos()
	steer.log( string.format( "the player is back at %.1f %.1f", x, y ) )
	steer.tap( "F2" )
	steer.wait( 5 )
end
