-- The developers' free camera: debug mode and the developer keys on, return takes the player out of the
-- world and the camera goes free; its light is found by name and logged beside the camera centre as the
-- camera first stands and after the right arrow moved it, with a picture of the screen.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/debug_keys.lua" )

local function log_light( what )
	local light = steer.find_named( "free_camera_light" )
	if light == nil then
		error( "no free camera light " .. what, 0 )
	end
	local lx, ly = EntityGetTransform( light )
	local cx, cy = GameGetCameraPos()
	steer.log( string.format( "light %s %.1f %.1f camera %.1f %.1f", what, lx, ly, cx, cy ) )
end

function steer.run()
	debug_keys.debug_mode()
	debug_keys.view_settings( { "keys" } )
	steer.tap( "Return" )
	steer.wait_until( "the player to be taken out", 60, function() return steer.player() == nil end )
	steer.wait( 10 )
	log_light( "standing" )
	steer.key_down( "Right" )
	steer.wait( 60 )
	steer.key_up( "Right" )
	steer.wait( 2 )
	log_light( "moved" )
	steer.tap( "F2" )
	steer.wait( 5 )
end
