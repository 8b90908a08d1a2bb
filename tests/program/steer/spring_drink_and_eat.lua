-- Drinking and eating at the spring: the player, once it stands, walks west into the spring until the
-- alcohol stains its legs and crouches, holding down to drink, until it is drunk (when the drink within
-- reach runs out first, it steps back east into the spring and crouches again); then it wades on west a
-- short step at a time, crouching after each, until a crouch eats of the fungi on the bank, and eats
-- until it sees things (when the fungi within reach run out first, it steps on west and eats again).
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
	-- Where the walk stops decides how much lies within a crouch's reach, and a drink takes what it
	-- reaches: when the amount has not risen by a hundredth in 45 frames of drinking, the player stands,
	-- takes a short step back east into the spring, facing its middle, and crouches again.
	local drunk = false
	for sip = 1, 6 do
		steer.wait_until_settled( player, 3 )
		steer.key_down( "S" )
		local best, since = drug( player, "alcohol_amount" ), 0
		steer.wait_until( "the player drunk or no longer drinking", 400, function()
			local amount = drug( player, "alcohol_amount" )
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
			break
		end
		steer.log( string.format( "no more to drink at x %.1f, with %.3f alcohol", steer.player_pos(),
			drug( player, "alcohol_amount" ) ) )
		steer.tap( "D", 3 )
	end
	if not drunk then
		error( "six crouches in the spring did not make the player drunk", 0 )
	end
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
			-- The fungi within reach run out as they are eaten: when the amount has not risen by a
			-- hundredth in 60 frames, the player takes the next short step on west.
			local seeing = false
			local best, since = drug( player, "hallucinogen_amount" ), 0
			steer.wait_until( "the player seeing things or no longer eating", 300, function()
				local amount = drug( player, "hallucinogen_amount" )
				if amount >= 0.2 then
					seeing = true
					return true
				end
				if amount > best + 0.01 then
					best, since = amount, 0
				else
					since = since + 1
				end
				return since >= 60
			end )
			if seeing then
				steer.key_up( "S" )
				steer.log( string.format( "seeing things, with %.3f hallucinogen",
					drug( player, "hallucinogen_amount" ) ) )
				steer.wait( 10 )
				return
			end
			steer.log( string.format( "no more to eat at x %.1f, with %.3f hallucinogen", steer.player_pos(),
				drug( player, "hallucinogen_amount" ) ) )
		end
		steer.key_up( "S" )
	end
	error( "no crouch on the way west ate enough of the fungi to see things", 0 )
end
