-- The spear hunter's run: the player keeps the hunter in sight (following it to within a throw's
-- distance) until a spear of the hunter's is in the air, then walks west while it flies, so that it comes
-- down where the player was; west or backing away, it stops short of the camp's burning oil pit, which
-- would hurt it as no spear did. Held there by the pit while the hunter throws nothing (the yard's crate
-- beside the hunter hides the player from it), the player goes to meet it, and shows itself over what lies
-- between by short flights until it throws. A spear whose entity is gone away from the player, with cells about its
-- last place, has ended in the ground; once the grain it left has stayed in its cell a while (the picture
-- rides on it), the run logs where, and half a second later keeps a picture of it stuck there (F2). The
-- spears carry no tag: they are looked for among the ids that come after the hunter's.
dofile( "data/scripts/scenario/steer.lua" )

-- Adds the live spears among the ids after `from` (up to a little above the highest seen) to `spears`
-- (id -> its last place); returns the highest id seen.
local function look_for_spears( spears, from, highest )
	for id = from, highest + 100 do
		if EntityGetIsAlive( id ) then
			highest = math.max( highest, id )
			if spears[id] == nil and EntityGetName( id ) == "spear" then
				local x, y = EntityGetTransform( id )
				spears[id] = { x = x, y = y, step_x = 0, step_y = 0, flying = true }
			end
		end
	end
	return highest
end

-- The material of the grain a spear leaves where it ends, which carries its picture.
local SPEAR_GRAIN = "plant_material"

-- Whether a flask lies or lay within reach of (x, y): a flask is hittable, and a spear that meets its hit
-- box ends there, in the air over the flasks' ledge west of the start, where the walker draws the throws.
-- The spear may break the flask, so each flask's last place is kept (by id) once it has been seen.
local flasks_seen = {}

local function note_flasks()
	for _, id in ipairs( EntityGetWithTag( "potion" ) or {} ) do
		local fx, fy = EntityGetTransform( id )
		flasks_seen[id] = { x = fx, y = fy }
	end
end

-- A flask's hit box reaches 3 pixels to each side of it and 4 up and down; a spear's place is its middle,
-- half its length of 9 pixels short of its tip, which met the box within the spear's last frame's move.
local FLASK_HALF_W, FLASK_HALF_H, SPEAR_HALF = 3, 4, 4.5

local function flask_about( x, y, last_move )
	local reach = SPEAR_HALF + last_move
	for _, place in pairs( flasks_seen ) do
		if math.abs( place.x - x ) <= FLASK_HALF_W + reach and math.abs( place.y - y ) <= FLASK_HALF_H + reach then
			return true
		end
	end
	return false
end

-- Whether a cell other than a spear's grain lies within 3 pixels of (x, y).
local function ground_about( x, y )
	for dy = -3, 3 do
		for dx = -3, 3 do
			local material = SteerCellAt( x + dx, y + dy )
			if material ~= nil and material ~= SPEAR_GRAIN then
				return true
			end
		end
	end
	return false
end

-- The places of the spear's grains within 3 pixels of (x, y), added to `grains`.
local function grains_about( x, y, grains )
	for dy = -3, 3 do
		for dx = -3, 3 do
			local gx, gy = math.floor( x + dx ), math.floor( y + dy )
			if SteerCellAt( gx, gy ) == SPEAR_GRAIN then
				grains[#grains + 1] = { x = gx, y = gy }
			end
		end
	end
	return grains
end

-- Whether a grain of `grains` still lies where it was left: the picture rides on its grain only while
-- the grain stays in its cell.
local function grain_kept( grains )
	for _, grain in ipairs( grains ) do
		if SteerCellAt( grain.x, grain.y ) == SPEAR_GRAIN then
			return true
		end
	end
	return false
end

-- Frames after a spear ended in the ground by which its grain has settled or slid away.
local SETTLE = 10

-- Whether a spear whose entity is gone ended in the ground: it ends somewhere in the frame's flight after
-- the last place seen (`place`, moving by its last step), which at a throw's speed is a few pixels on.
local function ended_in_ground( place )
	return ground_about( place.x, place.y ) or ground_about( place.x + place.step_x, place.y + place.step_y )
end

-- Whether burning cells or oil lie just west of the player at (x, y), within its height: the camp's oil
-- pit, which a player backing away or walking west keeps out of.
local function fire_west_of( x, y )
	for dx = 3, 10 do
		for dy = -12, 3 do
			local material, burning = SteerCellAt( x - dx, y + dy )
			if burning or material == "oil" or material == "fire" then
				return true
			end
		end
	end
	return false
end

-- How far from the hunter the player keeps until its first throw.
local FOLLOW = 150
-- How near the hunter may come, east of the player, before the player backs away.
local BACK_OFF = 110
-- Frames a player held at the camp's pit waits for a throw (the hunter throws at most every 110 frames
-- while it sees its target), and how near it then goes to meet a hunter that throws nothing: from the pit's
-- hollow the ground between may hide the player.
local HELD_AT_FIRE, MEET = 120, 80
-- Frames a met hunter is given to throw before the player shows itself, and how long it flies up.
local SHOW_AFTER, SHOW_FOR = 60, 20

function steer.run()
	local player = steer.wait_for_standing_player()
	local full = steer.health( player )
	local x, y = steer.player_pos()
	local hunter = steer.nearest_named( "enemy", "spear_hunter", x, y )
	if hunter == nil then
		error( "no spear hunter in the world", 0 )
	end
	local spears, highest = {}, hunter
	local stuck = nil
	local landed = nil
	local walking = false
	local thrown = false
	local following = nil
	local stalled_at, still, hop = nil, 0, 0
	local held, meeting = 0, false
	steer.wait_until( "a spear that misses the player", 3000, function()
		highest = look_for_spears( spears, hunter + 1, highest )
		-- Walking west while a spear flies: it comes down where the player was.
		local flying = false
		for id, place in pairs( spears ) do
			flying = flying or ( place.flying and EntityGetIsAlive( id ) )
		end
		local thrown_before = thrown
		thrown = thrown or flying
		-- Until the first throw the player keeps the hunter in sight: a hunter that lost sight of the
		-- player (from a hollow in the ground, or behind a rise) wanders off, and the player follows it to
		-- within a throw's distance, no nearer than where it would rather come up and stab; a hunter that
		-- comes nearer than that (east of the player) finds the player backing away west, so that a
		-- spear it throws has a long way to fly.
		local want = nil
		if not thrown and EntityGetIsAlive( hunter ) then
			local hx = EntityGetTransform( hunter )
			local px = steer.player_pos()
			if hx - px > ( meeting and MEET or FOLLOW ) then
				want = "D"
			elseif px - hx > FOLLOW then
				want = "A"
			elseif hx > px and hx - px < BACK_OFF and not meeting then
				want = "A"
			end
		end
		local px, py = steer.player_pos()
		if want == "A" and fire_west_of( px, py ) then
			want = nil
			held = held + 1
			if held >= HELD_AT_FIRE and not meeting then
				steer.log( "the hunter throws nothing at the player held by the fire: the player goes to meet it" )
				meeting = true
			end
		end
		if thrown then
			held, meeting = 0, false
		elseif meeting and want == nil and hop == 0 then
			-- Met, and still nothing thrown: a body or a rise between hides the player, who shows itself
			-- over it by a short flight.
			held = held + 1
			if held >= HELD_AT_FIRE + SHOW_AFTER then
				steer.log( "the player flies up where the hunter can see it" )
				steer.key_down( "W" )
				hop, held = SHOW_FOR, HELD_AT_FIRE
			end
		end
		-- A follower, or a player walking west from a spear, that makes no headway against a step, a wall
		-- or a body lying in its way hops over it: one that stays within a pixel of where it stalled, as
		-- it stands still or rocks on the spot pushing against a bank.
		local fx = steer.player_pos()
		if hop > 0 then
			hop = hop - 1
			if hop == 0 then
				steer.key_up( "W" )
			end
		elseif ( want ~= nil or walking ) and stalled_at ~= nil and math.abs( fx - stalled_at ) < 1 then
			still = still + 1
			if still >= 8 then
				steer.key_down( "W" )
				hop, still = 12, 0
			end
		else
			still, stalled_at = 0, fx
		end
		if want ~= following then
			if following ~= nil then
				steer.key_up( following )
			end
			if want ~= nil then
				steer.log( string.format( "the player follows the hunter (%s)", want ) )
				steer.key_down( want )
			end
			following = want
		end
		-- The first throw ends a follower's hop: the walk west starts from the ground.
		if thrown and not thrown_before and hop > 0 then
			steer.key_up( "W" )
			hop = 0
		end
		if flying and not walking and not fire_west_of( px, py ) then
			steer.log( "a spear in the air: the player walks west" )
			steer.key_down( "A" )
			walking = true
		elseif walking and ( not flying or fire_west_of( px, py ) ) then
			steer.key_up( "A" )
			walking = false
		end
		for id, place in pairs( spears ) do
			if place.flying and EntityGetIsAlive( id ) then
				local x, y = EntityGetTransform( id )
				place.step_x, place.step_y = x - place.x, y - place.y
				place.move = math.sqrt( place.step_x ^ 2 + place.step_y ^ 2 )
				place.x, place.y = x, y
			elseif place.flying then
				place.flying = false
				-- The player's middle is some 8 pixels above its feet.
				if math.abs( place.x - px ) > 10 or math.abs( place.y - ( py - 8 ) ) > 14 then
					-- Ended in the ground: cells lie about its last place or the step after it (a spear
					-- that ran out of time in the air has none, and one that met a hit box there only the
					-- grain it left, as at a flask).
					if ended_in_ground( place ) then
						if landed == nil then
							local grains = grains_about( place.x, place.y, {} )
							grains_about( place.x + place.step_x, place.y + place.step_y, grains )
							landed = { place = place, grains = grains, frame = GameGetFrameNum() }
						end
					elseif flask_about( place.x, place.y, place.move or 0 ) then
						steer.log( string.format( "a spear ended at a flask, at %.1f %.1f", place.x, place.y ) )
					else
						error( string.format( "a spear ended in the air at %.1f %.1f", place.x, place.y ), 0 )
					end
				else
					steer.log( string.format( "a spear ended at the player, at %.1f %.1f", place.x, place.y ) )
				end
			end
		end
		-- A spear's picture rides on the grain it left: one whose grain slid away from its cell (on a
		-- slope, or over a hollow) took the picture with it, and the player keeps the hunter at a throw's
		-- distance again until its next throw.
		if landed ~= nil and GameGetFrameNum() >= landed.frame + SETTLE then
			if grain_kept( landed.grains ) then
				stuck = landed.place
				return true
			end
			steer.log( string.format( "the grain of the spear at %.1f %.1f slid away with its picture",
				landed.place.x, landed.place.y ) )
			landed = nil
			thrown = false
		end
		note_flasks()
		return false
	end )
	steer.key_up( "D" )
	steer.log( string.format( "a spear stuck in the ground at %.1f %.1f, the player unhurt: %s", stuck.x, stuck.y,
		tostring( steer.health( player ) == full ) ) )
	-- Half a second later, before the hunter has come up to the player there.
	steer.wait( 30 )
	local cx, cy = GameGetCameraPos()
	steer.log( string.format( "the camera at %.1f %.1f for the picture", cx, cy ) )
	steer.tap( "F2" )
	steer.wait( 10 )
end
