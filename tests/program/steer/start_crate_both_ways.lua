-- West from the start into the crate and its kick (start_crate_west.lua), then back east: D held, with a
-- hop wherever the walker is held up (the ledge at head height by the chest on the way up the crest,
-- the kicked crate in the dip), until it is east of x 255; it must get there within five seconds. A
-- picture (F2) at each turn.
dofile( "data/scripts/scenario/start_crate_west.lua" )

function steer.run()
	start_crate_west()
	local player = steer.player()
	local reached = steer.walk_to( 260, 4, 300 )
	steer.wait_until_settled( player, 5, 120 )
	local x, y = steer.player_pos()
	steer.log( string.format( "east at %.1f %.1f (walked to %.1f)", x, y, reached ) )
	steer.tap( "F2" )
end
