-- By the waystone: the player, set down beside it, points the mouse at the stone; once the name under
-- the pointer has had time to fade in, a picture (F2) is kept of the text carved on it.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.wait_until_settled( steer.player() )
	local x, y = steer.player_pos()
	local stone = steer.wait_until( "the waystone", 300, function()
		return steer.with_tag( "waystone", x, y )[1]
	end )
	local sx, sy = EntityGetTransform( stone )
	steer.log( "the waystone at " .. math.floor( sx ) .. " " .. math.floor( sy ) )
	steer.aim_at_entity( stone, 0, -8 )
	steer.wait( 40 )
	steer.tap( "F2" )
	steer.wait( 10 )
end
