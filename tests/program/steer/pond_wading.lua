-- The wading: west into the pond to a place a measured distance east along the water from where the
-- shooter's strikes land, farther than the bolt's blast reaches but near enough that the current it
-- leaves in the water now and then does (before the first strike the place lies east of the shooter,
-- which sends its bolt straight down; after each strike, east of where the game marked it). There
-- short steps about that place (so that the player's contacts are looked at anew while the current
-- runs: a still body's are looked at only every twenty frames) until four steps after the player was
-- hurt for the third time, or else four steps after the shooter has run its script for the last time.
-- It says where the player stands at each strike, each hurt, its electrocution and its death. A
-- picture when the player is first hurt, or else two steps after the script's last run. The wading
-- ends early when the player dies.
dofile( "data/scripts/scenario/steer.lua" )
-- The blast's radius (pond_strike.blast_radius), read from the bolt's file by the run.
dofile( "data/scripts/scenario/pond_strike.lua" )
local strike = pond_strike

local STEP = 12
-- The player steps about a place this far beyond the blast's reach: a step carries it some three
-- pixels.
local CLEARANCE = 5
-- No step goes toward the strike from nearer than this beyond the blast's reach.
local NEAREST = 4
-- The run asks for more than two hurts of a player the current did not kill.
local HURTS = 3

-- The shooter's script is taken off it once it has run as often as it does.
local function shooter_ran( shooter )
	return EntityGetFirstComponent( shooter, "LuaComponent" ) == nil
end

-- The latest strike the game marked where the lightning burst: its place, or nil before any.
local function last_strike()
	local marks = EntityGetWithTag( "scenario_strike" ) or {}
	local last = nil
	for _, id in ipairs( marks ) do
		if last == nil or id > last then
			last = id
		end
	end
	if last == nil then
		return nil
	end
	local x, y = EntityGetTransform( last )
	return { id = last, x = x, y = y }
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local shooters = EntityGetWithTag( "scenario_shooter" ) or {}
	local shooter = shooters[1]
	if shooter == nil or shooter_ran( shooter ) then
		error( "no shooter waiting over the pond", 0 )
	end
	local column = EntityGetTransform( shooter )
	local away = strike.blast_radius + CLEARANCE
	local place = column + away
	steer.walk_to( place, 1, 300 )
	local px, py = steer.player_pos()
	steer.log( string.format( "in the pond at x %.1f, %.1f east of the shooter at x %.1f, in %s", px,
		px - column, column, tostring( SteerCellAt( math.floor( px ), math.floor( py ) - 2 ) ) ) )
	local full_hp = steer.health( player )
	local last_hp = full_hp
	local hurts = 0
	local seen = nil
	local key = nil
	local since_shot = nil
	local pictured = false
	local electrocuted = false
	local frame = 0
	while since_shot == nil or since_shot < 4 * STEP do
		if not steer.alive( player ) then
			steer.log( string.format( "the player died in the pond at x %.1f y %.1f, %.1f from the strike at x %.1f",
				px, py, px - column, column ) )
			break
		end
		px, py = steer.player_pos()
		local struck = last_strike()
		if struck ~= nil and struck.id ~= seen then
			seen = struck.id
			column = struck.x
			place = column + away
			steer.log( string.format( "a strike at x %.1f y %.1f in %s; the player at x %.1f, %.1f from it",
				struck.x, struck.y, tostring( SteerCellAt( math.floor( struck.x ), math.floor( struck.y ) ) ),
				px, px - struck.x ) )
		end
		if not electrocuted and GameGetGameEffect( player, "ELECTROCUTION" ) ~= 0 then
			electrocuted = true
			steer.log( string.format( "the player is electrocuted at x %.1f, %.1f from the strike", px, px - column ) )
		end
		local hp = steer.health( player )
		local hurt = hp < full_hp
		if hp < last_hp then
			hurts = hurts + 1
			steer.log( string.format( "the player is hurt at x %.1f y %.1f, %.1f from the strike at x %.1f", px,
				py, px - column, column ) )
		end
		last_hp = hp
		if since_shot == nil and ( hurts >= HURTS or shooter_ran( shooter ) ) then
			steer.log( hurts >= HURTS and "the player was hurt enough" or "the shooter ran" )
			since_shot = 0
		end
		if not pictured and ( hurt or ( since_shot ~= nil and since_shot >= 2 * STEP ) ) then
			pictured = true
			steer.log( hurt and "picture of the first hurt" or "picture while wading" )
			steer.key_down( "F2" )
		elseif pictured then
			steer.key_up( "F2" )
		end
		-- A step toward the place, the key held for half of it; never toward the strike from too near.
		if frame % STEP == 0 then
			if px > place + 1 then
				key = "A"
			elseif px < place - 1 then
				key = "D"
			else
				key = key == "D" and "A" or "D"
			end
			if px - column < strike.blast_radius + NEAREST then
				key = "D"
			end
			steer.key_down( key )
		elseif frame % STEP == STEP / 2 then
			steer.key_up( key )
		end
		frame = frame + 1
		if since_shot ~= nil then
			since_shot = since_shot + 1
		end
		if frame > 100 * STEP then
			error( "the shooter never ran to its end", 0 )
		end
		steer.frame()
	end
	steer.key_up( "A" )
	steer.key_up( "D" )
	steer.log( "waded " .. math.floor( frame / STEP ) .. " steps" )
end
