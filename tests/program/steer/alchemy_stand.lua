-- The held bolt run: the player stands in the healing basin with the bolt wand in its hand for five
-- seconds from when it has settled there (longer than the bomb wand of the dipped run takes to drink the
-- pool), and keeps a picture.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	steer.wait( 300 )
	steer.tap( "F2" )
	steer.wait( 10 )
end
