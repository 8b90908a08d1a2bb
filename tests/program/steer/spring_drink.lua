-- Drinking at the spring until drunk, for the runs that start the player beside it: the player, once it
-- stands, walks west into the spring until the alcohol stains its legs and crouches, holding down to
-- drink, until it is drunk (when the drink within reach runs out first, it walks to where most of the
-- spring's alcohol left lies within reach and crouches again). Loaded by the run's script after the
-- library.

function spring_drug( player, amount )
	return ComponentGetValueFloat( EntityGetFirstComponent( player, "DrugEffectComponent" ), amount )
end

-- The alcohol cells in a crouch's reach of a face at (x, y): the game tries the cells within four of
-- a point four pixels before the face, at the feet.
local function alcohol_within_reach( x, y )
	local count = 0
	for dx = -4, 4 do
		for dy = -4, 4 do
			if SteerCellAt( x + dx, y + dy ) == "alcohol" then
				count = count + 1
			end
		end
	end
	return count
end

-- Whether no alcohol is left within reach of the player's face (four pixels the way it faces).
function spring_dry_within_reach( player )
	local px, py, rotation, facing = EntityGetTransform( player )
	return alcohol_within_reach( math.floor( px + 4 * ( facing or 1 ) ), math.floor( py ) ) == 0
end

-- Where the drink within reach ran out, the player walks to where most of what is left lies within
-- reach of its face (facing the way it walked there): what a drink took and where the walk stopped
-- differ with the world's draws, so a fixed step may lead out of the spring.
-- Where, within 16 pixels of the player, the most alcohol lies within reach of a face, nearest first;
-- and how many cells (nil and 0 when none).
local function most_alcohol_within_reach()
	local px, py = steer.player_pos()
	local best_x, best = nil, 0
	for dx = -16, 16 do
		local count = alcohol_within_reach( math.floor( px + dx ), math.floor( py ) )
		if count > best or ( count == best and best_x ~= nil and math.abs( dx ) < math.abs( best_x - px ) ) then
			best_x, best = px + dx, count
		end
	end
	return best_x, best
end

function spring_step_to_drink( player )
	local px = steer.player_pos()
	local best_x, best = most_alcohol_within_reach()
	if best_x == nil then
		steer.tap( "D", 3 )
		return
	end
	-- The face lies four pixels the way the player walked; a point too near to walk to is faced instead.
	if math.abs( best_x - px ) <= 5 then
		steer.tap( best_x < px and "A" or "D", 2 )
	else
		local way = best_x > px and 1 or -1
		steer.walk_to( best_x - 4 * way, 1, 180 )
	end
	steer.log( string.format( "to %d cells of alcohol within reach at x %.1f", best, steer.player_pos() ) )
end

-- Returns once the player is drunk; fails after six crouches that did not make it so.
function spring_drink_until_drunk( player )
	steer.key_down( "A" )
	steer.wait_until( "the spring's liquid on the player's legs", 180, function()
		return steer.stained( player ) > 0
	end )
	steer.key_up( "A" )
	-- Where the walk stops decides how much lies within a crouch's reach, and a drink takes what it
	-- reaches: when none is left within reach of its face, or the amount has not risen by a hundredth
	-- in 45 frames of drinking, the player stands, walks to more of it and crouches again. The amount
	-- wears off while the player waits, so it never waits on a drink that has run dry.
	for sip = 1, 6 do
		steer.wait_until_settled( player, 3 )
		steer.key_down( "S" )
		local drunk = false
		local best, since = spring_drug( player, "alcohol_amount" ), 0
		steer.wait_until( "the player drunk or no longer drinking", 400, function()
			local amount = spring_drug( player, "alcohol_amount" )
			-- The spring holds some 95 cells of alcohol, each worth 0.005 and wearing off at 0.02 a
			-- second, and how many a crouch takes differs with the world's draws: the player drinks on
			-- past 0.2 while the drink keeps coming, up to 0.25, which leaves the eating (over five
			-- seconds on some worlds) seven and a half before the amount falls to the run's check (0.1).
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
			return since >= 30 + 45 or spring_dry_within_reach( player )
		end )
		steer.key_up( "S" )
		-- Where the drink stopped coming past 0.2, that is as much as the spring gives; so it is where the
		-- spring is drunk dry, fewer cells than would raise the amount by two hundredths left anywhere
		-- within a step (how much of it a crouch takes, and how much runs off, differs with the world).
		local _, left = most_alcohol_within_reach()
		if GameGetGameEffect( player, "DRUNK" ) ~= 0
			and ( spring_drug( player, "alcohol_amount" ) >= 0.2 or left < 4 ) then
			drunk = true
		end
		if drunk then
			steer.log( string.format( "drunk, with %.3f alcohol", spring_drug( player, "alcohol_amount" ) ) )
			return
		end
		steer.log( string.format( "no more to drink at x %.1f, with %.3f alcohol%s", steer.player_pos(),
			spring_drug( player, "alcohol_amount" ), GameGetGameEffect( player, "DRUNK" ) ~= 0 and ", drunk" or "" ) )
		spring_step_to_drink( player )
	end
	error( "six crouches in the spring did not make the player drunk", 0 )
end
