-- The spear hunter's run: once the hunter stands on the ground, a spear of the shipped file leaves its
-- hand (the game's own launch, the hunter its thrower) for the ground some 20 pixels before it, on the
-- player's side short of the yard's last dummy, where no one stands. A picture (F2) before the throw and
-- one a second after the strike show the same ground without and with the spear. The spear's entity ends where it strikes: the run logs where, waits
-- a second and keeps a picture of the spear stuck there.
dofile( "data/scripts/scenario/steer.lua" )

local kSpear = "data/entities/projectiles/spear.xml"

function steer.run()
	steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local hunter = steer.nearest_named( "enemy", "spear_hunter", x, y )
	if hunter == nil then
		error( "no spear hunter in the world", 0 )
	end
	steer.wait_until_settled( hunter, 10 )
	local hx, hy = EntityGetTransform( hunter )
	local side = x < hx and -1 or 1
	-- The ground some 20 pixels from the hunter toward the player, found by a ray down from above it.
	local gx = hx + side * 20
	local hit, _, gy = Raytrace( gx, hy - 40, gx, hy + 60 )
	if not hit then
		error( string.format( "no ground below x %.1f", gx ), 0 )
	end
	steer.wait_for_biome_banner_gone()
	local cx0, cy0 = GameGetCameraPos()
	steer.log( string.format( "the camera at %.1f %.1f for the picture", cx0, cy0 ) )
	steer.tap( "F2" )
	steer.wait( 10 )
	local from_x, from_y = hx + side * 4, hy - 14
	local spear = EntityLoad( kSpear, from_x, from_y )
	GameShootProjectile( hunter, from_x, from_y, gx, gy, spear )
	steer.log( string.format( "the hunter's spear flies from %.1f %.1f at the ground at %.1f %.1f", from_x, from_y,
		gx, gy ) )
	local sx, sy = from_x, from_y
	steer.wait_until( "the spear to strike", 240, function()
		if not EntityGetIsAlive( spear ) then
			return true
		end
		sx, sy = EntityGetTransform( spear )
		return false
	end )
	local px, py = steer.player_pos()
	if math.abs( sx - px ) < 12 and math.abs( sy - py ) < 24 then
		error( "the spear ended at the player", 0 )
	end
	steer.log( string.format( "a spear stuck in the ground at %.1f %.1f", sx, sy ) )
	steer.wait( 60 )
	local cx, cy = GameGetCameraPos()
	steer.log( string.format( "the camera at %.1f %.1f for the picture", cx, cy ) )
	steer.tap( "F2" )
	steer.wait( 10 )
end
