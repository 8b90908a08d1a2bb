-- Polymorphine at the spring: the player, once it stands, walks west into the spring until the liquid
-- stains its legs, then crouches, holding down to drink, until a sheep has taken over its role.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.log( "the player carries " .. steer.kit( player ) )
	steer.key_down( "A" )
	steer.wait_until( "the spring's liquid on the player's legs", 180, function()
		return steer.stained( player ) > 0 or not steer.alive( player )
	end )
	steer.key_up( "A" )
	steer.log( "in the spring" )
	steer.key_down( "S" )
	steer.wait_until( "a sheep in the player's role", 400, function()
		return steer.player() == nil and steer.player_in_form( "sheep" )
	end )
	steer.log( "a sheep in the player's role" )
	steer.wait( 30 )
	steer.key_up( "S" )
	steer.wait( 30 )
end
