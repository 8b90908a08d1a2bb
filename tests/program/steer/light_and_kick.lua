-- The surroundings run: the player stands under the open sky until its own light is out, walks a
-- second east onto the grassy slope and kicks there; a picture while the kick is under way, before
-- it lands, and one a few frames after it landed.
dofile( "data/scripts/scenario/steer.lua" )

local function light_alpha( player )
	local light = EntityGetFirstComponent( player, "LightComponent" )
	return light and ComponentGetValueFloat( light, "mAlpha" )
end

-- The landed kick leaves its counter to melee on the kicker while it lasts.
local function kick_landed( player )
	return GameGetGameEffect( player, "MELEE_COUNTER" ) ~= 0
end

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until( "the player's light out", 300, function()
		local alpha = light_alpha( player )
		return alpha ~= nil and alpha < 0.05
	end )
	local x = steer.player_pos()
	steer.log( string.format( "light out with the player at x %.1f", x ) )
	-- A second of walking east from the start ends on the slope's grass.
	steer.walk_to( x + 55 )
	steer.wait_until_settled( player )
	steer.log( string.format( "kicking at x %.1f", steer.player_pos() ) )
	if kick_landed( player ) then
		error( "the player carries a kick's counter before it kicked", 0 )
	end
	steer.tap( "F", 2 )
	steer.tap( "F2" )
	steer.log( "picture before the kick lands" )
	steer.wait_until( "the kick landed", 60, function() return kick_landed( player ) end )
	steer.log( "kick landed" )
	steer.wait( 2 )
	steer.tap( "F2" )
	steer.log( "picture after the kick landed" )
	-- The light stays out for another second under the sky.
	steer.wait( 60 )
end
