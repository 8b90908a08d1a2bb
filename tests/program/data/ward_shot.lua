-- The ward scenario's shot, run once on the player: a bolt from a stranger of another herd, fired from 40
-- pixels to the player's right (the waystone stands on its left) straight at it.
local me = GetUpdatedEntityID()
local x, y = EntityGetTransform( me )
local from_x, from_y = x + 40, y - 6
local stranger = EntityLoad( "data/entities/scenario/stranger.xml", from_x, from_y )
local bolt = EntityLoad( "data/entities/projectiles/deck/light_bullet.xml", from_x, from_y )
-- At half a bolt's speed and without spread, so that the bolt lies inside the ward's ring on one frame
-- before it reaches the player: the ward looks once a frame, and a full-speed bolt, whose speed is drawn,
-- may step over the ring's edge and into the player at once.
local projectile = EntityGetFirstComponent( bolt, "ProjectileComponent" )
ComponentSetValue( projectile, "speed_min", "300" )
ComponentSetValue( projectile, "speed_max", "300" )
ComponentSetValue( projectile, "direction_random_rad", "0" )
GameShootProjectile( stranger, from_x, from_y, x, y - 6, bolt )
print( "scenario stranger shot at frame " .. GameGetFrameNum() )
