-- Drinking and eating at the spring: the player, once it stands, walks west into the spring until the
-- alcohol stains its legs and crouches, holding down to drink, until it is drunk (when the drink within
-- reach runs out first, it steps back east into the spring and crouches again); then it wades on west a
-- short step at a time, crouching after each, until a crouch eats of the fungi on the bank, and eats
-- until it sees things (when the fungi within reach run out first, it steps on west and eats again).
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/spring_drink.lua" )

local drug = spring_drug

function steer.run()
	local player = steer.wait_for_standing_player()
	spring_drink_until_drunk( player )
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
