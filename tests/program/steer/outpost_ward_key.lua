-- The ward by its key: the player, set down by the ward stone, lands and picks it up with E, takes it in
-- hand with the key of its quick slot (5, the first item slot), and a picture (F2) is kept once the
-- biome's banner has gone.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_player()
	steer.wait_until_settled( steer.player() )
	local x, y = steer.player_pos()
	local ward = steer.nearest_named( "item", "shield_ward", x, y )
	if ward == nil then
		error( "no ward stone by the player", 0 )
	end
	steer.pick_up( ward )
	steer.tap( "Digit5" )
	steer.wait_until( "the ward stone in hand", 30, function()
		return steer.held_item() == ward
	end )
	steer.log( "the ward stone in hand" )
	-- The banner of the biome, which would hide the player.
	steer.wait_for_biome_banner_gone()
	steer.tap( "F2" )
	steer.wait( 20 )
end
