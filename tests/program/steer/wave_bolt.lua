-- The wave bolt's glow: once the player stands, one shot steeply up into the open sky; every frame of the bolt's
-- flight its light's brightness is read, a picture (F2) is kept just after it leaves the wand and another
-- near the end of its flight, and the run reports the brightness of its first and last ten frames.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x + 60, y - 200 )
	steer.wait_for_aim()
	local bolt = steer.shoot()
	if bolt == true then
		error( "the wave bolt was gone in the frame it left", 0 )
	end
	local light = EntityGetFirstComponent( bolt, "LightComponent" )
	local alphas = {}
	local bx, by = x, y
	while steer.alive( bolt ) do
		bx, by = EntityGetTransform( bolt )
		table.insert( alphas, ComponentGetValueFloat( light, "mAlpha" ) )
		if #alphas == 6 or #alphas == 66 then
			steer.tap( "F2" )
		end
		steer.frame()
	end
	local function mean( first, last )
		local sum = 0
		for i = first, last do
			sum = sum + alphas[i]
		end
		return sum / ( last - first + 1 )
	end
	if #alphas < 30 then
		error( "the wave bolt flew only " .. #alphas .. " frames, to " .. math.floor( bx ) .. " " .. math.floor( by ), 0 )
	end
	-- Its first frame measures from the world's origin: the flight's brightness starts with the second.
	steer.log( string.format( "wave bolt glow %.2f first, %.2f last, over %d frames", mean( 2, 11 ),
		mean( #alphas - 9, #alphas ), #alphas ) )
end
