-- The start on the coarse ground: the player, whose design start lies high above the hills, is seen
-- where it first appears and again once it stands on the ground there, with a picture once the world has
-- faded in and the biome's banner has gone.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	local x, y = steer.player_pos()
	steer.log( string.format( "player appears at %.1f %.1f", x, y ) )
	steer.wait_for_standing_player()
	steer.wait_until_settled( steer.player() )
	local sx, sy = steer.player_pos()
	steer.log( string.format( "player stands at %.1f %.1f, %.1f below where it appeared", sx, sy, sy - y ) )
	steer.wait_for_biome_banner_gone()
	steer.tap( "F2" )
end
