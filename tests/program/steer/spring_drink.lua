-- Drinking at the spring until drunk, for the runs that start the player beside it: the player, once it
-- stands, walks west into the spring until the alcohol stains its legs and crouches, holding down to
-- drink, until it is drunk (when the drink within reach runs out first, it steps back east into the
-- spring and crouches again). Loaded by the run's script after the library.

function spring_drug( player, amount )
	return ComponentGetValueFloat( EntityGetFirstComponent( player, "DrugEffectComponent" ), amount )
end

-- Returns once the player is drunk; fails after six crouches that did not make it so.
function spring_drink_until_drunk( player )
	steer.key_down( "A" )
	steer.wait_until( "the spring's liquid on the player's legs", 180, function()
		return steer.stained( player ) > 0
	end )
	steer.key_up( "A" )
	-- Where the walk stops decides how much lies within a crouch's reach, and a drink takes what it
	-- reaches: when the amount has not risen by a hundredth in 45 frames of drinking, the player stands,
	-- takes a short step back east into the spring, facing its middle, and crouches again.
	for sip = 1, 6 do
		steer.wait_until_settled( player, 3 )
		steer.key_down( "S" )
		local drunk = false
		local best, since = spring_drug( player, "alcohol_amount" ), 0
		steer.wait_until( "the player drunk or no longer drinking", 400, function()
			local amount = spring_drug( player, "alcohol_amount" )
			if amount >= 0.25 and GameGetGameEffect( player, "DRUNK" ) ~= 0 then
				drunk = true
				return true
			end
			if amount > best + 0.01 then
				best, since = amount, 0
			else
				since = since + 1
			end
			-- Down is held half a second before a crouching player drinks, then 45 frames of drinking.
			return since >= 30 + 45
		end )
		steer.key_up( "S" )
		if drunk then
			steer.log( string.format( "drunk, with %.3f alcohol", spring_drug( player, "alcohol_amount" ) ) )
			return
		end
		steer.log( string.format( "no more to drink at x %.1f, with %.3f alcohol", steer.player_pos(),
			spring_drug( player, "alcohol_amount" ) ) )
		steer.tap( "D", 3 )
	end
	error( "six crouches in the spring did not make the player drunk", 0 )
end
