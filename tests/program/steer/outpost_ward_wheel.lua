-- The ward by the wheel, and the charm: the player, set down by the ward stone, lands and picks it up
-- with E and takes it in hand with one notch of the wheel up (from the wand back round to the last
-- item); then it steps right to the steady charm and picks it up too. With the inventory open and the
-- mouse on the first card of the first wand (its box shows its description broken into lines), a
-- picture (F2) is kept once the biome's banner has gone.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.wait_until_settled( steer.player() )
	local x, y = steer.player_pos()
	local ward = steer.nearest_named( "item", "shield_ward", x, y )
	local charm = steer.nearest_named( "item", "charm_steady", x, y )
	if ward == nil or charm == nil then
		error( "no ward stone or no charm by the player", 0 )
	end
	steer.pick_up( ward )
	local notches = steer.take_in_hand( ward, "up", 1 )
	steer.log( "the ward stone in hand after " .. notches .. " notch" )
	steer.walk_to( EntityGetTransform( charm ), 2 )
	steer.pick_up( charm )
	-- The banner of the biome, which would hide the player.
	steer.wait_for_biome_banner_gone()
	steer.open_inventory()
	steer.mouse_to( 66, 202 )
	steer.wait( 30 )
	steer.tap( "F2" )
	steer.wait( 20 )
end
