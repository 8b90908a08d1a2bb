-- A drunk player's shots stray: the player, set down by the spring, first fires the bolt wand it starts
-- with up into the open air, then drinks at the spring until it is drunk (steer/spring_drink.lua) and
-- fires again the same way. Each bolt's flight as it leaves is held against the player's aim (the way the
-- wand points it), and logged: "a sober shot strays" or "a drunk shot strays" by so many radians.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/spring_drink.lua" )

local kShots = 10

-- The angle from a to b brought into -pi .. pi.
local function turn( a, b )
	local d = b - a
	while d > math.pi do
		d = d - 2 * math.pi
	end
	while d < -math.pi do
		d = d + 2 * math.pi
	end
	return d
end

-- Bolts of the held wand at a point high above the player, each measured as it leaves; its digger cards
-- are fired too but left out.
local function fire_and_measure( player, what )
	local x, y = steer.player_pos()
	local ax, ay = x + 40, y - 160
	steer.aim_at( ax, ay )
	steer.wait_for_aim()
	local controls = EntityGetFirstComponent( player, "ControlsComponent" )
	local measured = 0
	for i = 1, kShots * 3 do
		if measured >= kShots then
			break
		end
		local shot = steer.shoot()
		-- A bolt that glanced off something in its first frame has turned: it is not measured.
		local projectile = shot ~= true and EntityGetFirstComponent( shot, "ProjectileComponent" )
		if projectile and EntityGetName( shot ) == "light_bullet"
			and ComponentGetValueInt( projectile, "bounces_left" ) == 2 then
			local vx, vy = GameGetVelocityCompVelocity( shot )
			local aim_x, aim_y = ComponentGetValueVector2( controls, "mAimingVector" )
			local stray = turn( math.atan2( aim_y, aim_x ), math.atan2( vy, vx ) )
			steer.log( string.format( "a %s shot strays %.4f", what, math.abs( stray ) ) )
			measured = measured + 1
		end
		steer.wait( 12 )
	end
	if measured < kShots then
		error( "only " .. measured .. " " .. what .. " bolts were measured", 0 )
	end
	steer.aim( nil )
end

function steer.run()
	local player = steer.wait_for_standing_player()
	fire_and_measure( player, "sober" )
	spring_drink_until_drunk( player )
	steer.wait_until_settled( player, 10 )
	fire_and_measure( player, "drunk" )
	steer.tap( "F2" )
	steer.wait( 10 )
end
