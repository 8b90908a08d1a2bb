-- The dipped run: once the player stands in the healing basin, the key 2 takes the bomb wand; the run
-- waits until the wand has drunk the pool (it is frozen then) and keeps a picture.
dofile( "data/scripts/scenario/steer.lua" )

local function frozen( wand )
	local _, value = steer.component_with( wand, "is_frozen" )
	return value == "1" or value == "true"
end

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	steer.tap( "Digit2" )
	local wand = steer.wait_until( "the bomb wand in the hand", 60, function()
		local held = steer.held_item()
		return held and string.find( steer.images_of( held ), "wand_bomb", 1, true ) and held
	end )
	steer.log( "the bomb wand is held" )
	steer.wait_until( "the wand to drink the pool", 600, function() return frozen( wand ) end )
	steer.log( "the wand drank the pool" )
	steer.tap( "F2" )
	steer.wait( 10 )
end
