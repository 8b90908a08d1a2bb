-- The inventory opened once the player is in the world (its sound reads the interface bank) and kept
-- open for four seconds while the designer beside the game rebuilds the banks, then closed.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.wait( 20 )
	steer.tap( "I" )
	steer.wait_until( "the inventory to open", 30, steer.inventory_open )
	steer.wait( 240 )
	steer.tap( "I" )
	steer.wait_until( "the inventory to close", 30, function() return not steer.inventory_open() end )
	steer.wait( 5 )
end
