-- Invisiblium at the spring: the player, once it stands, walks west into the spring until the liquid
-- stains its legs and crouches, holding down to drink, until the hiding effect is on it; then it lets go,
-- stands still until it is hidden, and a picture (F2) is taken.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.key_down( "A" )
	steer.wait_until( "the spring's liquid on the player's legs", 180, function()
		return steer.stained( player ) > 0
	end )
	steer.key_up( "A" )
	steer.key_down( "S" )
	local effect = steer.wait_until( "the hiding effect on the player", 400, function()
		local found = GameGetGameEffect( player, "INVISIBILITY" )
		return found ~= 0 and found
	end )
	steer.key_up( "S" )
	steer.log( "the hiding effect on the player" )
	steer.wait_until( "the player hidden", 300, function()
		return ComponentGetValueBool( effect, "mInvisible" )
	end )
	steer.log( "the player hidden" )
	steer.tap( "F2" )
	steer.wait( 5 )
end
