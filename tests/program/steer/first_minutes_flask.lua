-- The first minutes, the flask: west to the flask of water that lies on the crate by the start, hopping
-- onto the crate where it holds the walker up, E until the flask is taken, 5 to bring it to the hand,
-- and the right button held a second to spray it at the ground ahead. A screenshot (F2) at each step.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	-- The flask west of the start nearest the player is the water's; the camp's lie farther west.
	local flask = nil
	for _, id in ipairs( steer.with_tag( "potion", x, y ) ) do
		local fx = EntityGetTransform( id )
		if fx < x and not steer.carried( id ) then
			flask = id
			break
		end
	end
	if flask == nil then
		error( "no flask west of the player", 0 )
	end
	local fx, fy = EntityGetTransform( flask )
	steer.log( string.format( "player at %.1f %.1f, flask %d at %.1f %.1f", x, y, flask, fx, fy ) )
	steer.walk_to( fx, 4, 600 )
	steer.pick_up( flask )
	x, y = steer.player_pos()
	steer.log( string.format( "took the flask at %.1f %.1f", x, y ) )
	steer.wait_until_settled( player, 10, 300 )
	steer.tap( "F2" )
	steer.tap( "Digit5" )
	steer.wait_until( "the flask in the hand", 60, function()
		return steer.held_item() == flask
	end )
	x, y = steer.player_pos()
	steer.aim_at( x - 15, y + 30 )
	steer.wait( 20 )
	steer.mouse_down( "right" )
	steer.wait( 30 )
	steer.tap( "F2" )
	steer.wait( 30 )
	steer.mouse_up( "right" )
	steer.aim( nil )
	steer.wait( 30 )
	steer.tap( "F2" )
end
