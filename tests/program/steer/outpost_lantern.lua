-- The lantern: the player, set down between the chunk's crate and the lantern post, lands; once the
-- lantern has hung still for two and a half seconds a bolt is fired up at it (the frame is logged for
-- the run's check), a picture (F2) is kept once it swings more than a radian, and the quit comes a
-- hundred frames on, mid-swing.
dofile( "data/scripts/scenario/steer.lua" )

local function turn( id )
	local _, _, angle = EntityGetTransform( id )
	return math.abs( angle )
end

function steer.run()
	steer.wait_for_player()
	steer.wait_until_settled( steer.player() )
	local x, y = steer.player_pos()
	local lantern = steer.nearest_named( "prop", "lantern", x, y )
	if lantern == nil then
		error( "no lantern near the player", 0 )
	end
	local still = 0
	steer.wait_until( "the lantern hanging still", 900, function()
		if turn( lantern ) < 0.1 then
			still = still + 1
		else
			still = 0
		end
		return still >= 150
	end )
	steer.aim_at_entity( lantern )
	-- The camera leans toward the mouse: the shot waits until the lantern holds its place on the screen.
	local last_x, last_y = nil, nil
	local steady = 0
	steer.wait_until( "the camera to settle on the aim", 180, function()
		local sx, sy = SteerScreenOf( EntityGetTransform( lantern ) )
		if last_x ~= nil and math.abs( sx - last_x ) < 0.5 and math.abs( sy - last_y ) < 0.5 then
			steady = steady + 1
		else
			steady = 0
		end
		last_x, last_y = sx, sy
		return steady >= 5
	end )
	steer.log( "bolt fired at the lantern" )
	steer.shoot()
	steer.aim( nil )
	steer.wait_until( "the lantern's swing", 120, function()
		return turn( lantern ) > 1
	end )
	steer.tap( "F2" )
	steer.wait( 100 )
end
