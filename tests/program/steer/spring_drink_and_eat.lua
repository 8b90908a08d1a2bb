-- Drinking and eating at the spring: the player, once it stands, walks west into the spring until the
-- alcohol stains its legs and crouches, holding down to drink, until it is drunk; then it wades on west a
-- short step at a time, crouching after each, until a crouch eats of the fungi on the bank, and eats
-- until it sees things.
dofile( "data/scripts/scenario/steer.lua" )

local function drug( player, amount )
	return ComponentGetValueFloat( EntityGetFirstComponent( player, "DrugEffectComponent" ), amount )
end

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.key_down( "A" )
	steer.wait_until( "the spring's liquid on the player's legs", 180, function()
		return steer.stained( player ) > 0
	end )
	steer.key_up( "A" )
	steer.key_down( "S" )
	steer.wait_until( "the player drunk", 400, function()
		return drug( player, "alcohol_amount" ) >= 0.25 and GameGetGameEffect( player, "DRUNK" ) ~= 0
	end )
	steer.key_up( "S" )
	steer.log( string.format( "drunk, with %.3f alcohol", drug( player, "alcohol_amount" ) ) )
	-- A longer step climbs onto the heap, where crouching eats nothing; a bite of a stray cell of fungi
	-- raises the amount by less than a hundredth.
	for step = 1, 12 do
		steer.key_down( "A" )
		steer.wait( 5 )
		steer.key_up( "A" )
		steer.wait_until_settled( player, 5 )
		local before = drug( player, "hallucinogen_amount" )
		steer.key_down( "S" )
		local eats = false
		-- Down is held half a second before a crouching player eats.
		for wait = 1, 60 do
			if drug( player, "hallucinogen_amount" ) > before + 0.02 then
				eats = true
				break
			end
			steer.frame()
		end
		if eats then
			steer.log( string.format( "eating at x %.1f after %d steps", steer.player_pos(), step ) )
			steer.wait_until( "the player seeing things", 300, function()
				return drug( player, "hallucinogen_amount" ) >= 0.2
			end )
			steer.key_up( "S" )
			steer.log( string.format( "seeing things, with %.3f hallucinogen", drug( player, "hallucinogen_amount" ) ) )
			steer.wait( 10 )
			return
		end
		steer.key_up( "S" )
	end
	error( "no crouch on the way west ate of the fungi", 0 )
end
