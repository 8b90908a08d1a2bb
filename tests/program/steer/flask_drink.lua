-- Drinking from the water flask as the keys table says: the player, once it stands, takes the water
-- flask by the start (potions_flask.lua), holds S and, once it crouches and has drunk nothing, sprays the
-- flask with the right button at the ground before its feet, where a crouching player drinks, until the
-- water it drank (not the water splashed on it) wets it from within. A picture of the drink.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/potions_flask.lua" )

-- WET is status effect 1, the second of the per-effect amounts.
local kWet = 2

function drunk_water( player )
	local data = EntityGetFirstComponent( player, "StatusEffectDataComponent" )
	local amounts = data and ComponentGetVector( data, "ingestion_effects", "float" ) or {}
	return amounts[kWet] or 0
end

function crouching( player )
	return ComponentGetValueBool( EntityGetFirstComponent( player, "PlatformShooterPlayerComponent" ), "mCrouching" )
end

function steer.run()
	local player = steer.wait_for_standing_player()
	take_the_water_flask( player )
	steer.wait_until_settled( player, 3 )
	local px, py = steer.player_pos()
	local _, _, _, facing = EntityGetTransform( player )
	steer.key_down( "S" )
	steer.wait_until( "the player crouching", 60, function()
		return crouching( player )
	end )
	-- Down held half a second before a crouching player drinks: nothing within reach is drunk by then.
	steer.wait( 35 )
	if drunk_water( player ) > 0 then
		error( string.format( "the player drank %.2f before the flask was sprayed", drunk_water( player ) ), 0 )
	end
	-- Steeply down, a step ahead of the feet on the side the player faces.
	steer.aim_at( px + 4 * facing, py + 40 )
	steer.wait_for_aim()
	steer.mouse_down( "right" )
	steer.wait_until( "the sprayed water drunk", 180, function()
		return drunk_water( player ) > 0.5
	end )
	steer.tap( "F2" )
	steer.mouse_up( "right" )
	steer.key_up( "S" )
	steer.log( string.format( "drank the sprayed water: %.2f", drunk_water( player ) ) )
end
