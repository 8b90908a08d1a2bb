-- The fight with the cave brute: once the brute is in the world the fire button is held with the bolt
-- wand aimed at its body; whenever it comes within reach the player steps back west (bolts fired from
-- inside its reach pass it), until it dies.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	local x, y = steer.player_pos()
	local brute = steer.wait_until( "the cave brute", 300, function()
		return steer.nearest_named( "enemy", "cave_brute", x, y )
	end )
	local bx, by = EntityGetTransform( brute )
	steer.log( string.format( "player at %.1f %.1f, brute at %.1f %.1f", x, y, bx, by ) )
	-- Its feet are at its place: aim at its chest.
	steer.aim_at_entity( brute, 0, -8 )
	steer.wait( 2 )
	steer.mouse_down( "left" )
	steer.wait_until( "the brute's death", 1200, function()
		if not steer.alive( brute ) then
			return true
		end
		local px, py = steer.player_pos()
		local ex, ey = EntityGetTransform( brute )
		if px ~= nil and math.abs( ex - px ) < 24 then
			steer.key_down( "A" )
		else
			steer.key_up( "A" )
		end
		return false
	end )
	steer.key_up( "A" )
	steer.mouse_up( "left" )
	steer.aim( nil )
	steer.log( "the brute is dead" )
	steer.wait( 30 )
end
