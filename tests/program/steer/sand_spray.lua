-- The sand run: once the player stands and the biome's banner has gone, the left button is held up and to
-- the east for two seconds, with a picture on the way; a picture once every spray has gone.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_biome_banner_gone()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x + 154, y - 128 )
	steer.wait_for_aim()
	steer.mouse_down( "left" )
	steer.wait( 40 )
	steer.tap( "F2" )
	steer.wait( 79 )
	steer.mouse_up( "left" )
	steer.wait_for_no_shots()
	steer.wait( 30 )
	steer.tap( "F2" )
	steer.wait( 10 )
end
