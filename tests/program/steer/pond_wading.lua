-- The wading: west into the pond to x 124.5, then short steps both ways in the water (so that the
-- player's contacts are looked at anew while the current runs: a still body's are looked at only every
-- twenty frames) until four steps after the player was first hurt, or else four steps after the
-- shooter over the pond has run its script for the last time. A picture when the player is first hurt,
-- a strike's moment, or else two steps after the script's last run. The wading ends early when the
-- player dies.
dofile( "data/scripts/scenario/steer.lua" )

local STEP = 12

-- The shooter's script is taken off it once it has run as often as it does.
local function shooter_ran( shooter )
	return EntityGetFirstComponent( shooter, "LuaComponent" ) == nil
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local shooters = EntityGetWithTag( "scenario_shooter" ) or {}
	local shooter = shooters[1]
	if shooter == nil or shooter_ran( shooter ) then
		error( "no shooter waiting over the pond", 0 )
	end
	steer.walk_to( 124.5, 1, 300 )
	steer.log( string.format( "in the pond at x %.1f", steer.player_pos() ) )
	local full_hp = steer.health( player )
	local key = "D"
	local since_shot = nil
	local pictured = false
	local frame = 0
	while since_shot == nil or since_shot < 4 * STEP do
		if not steer.alive( player ) then
			steer.log( "the player died in the pond" )
			break
		end
		local hurt = steer.health( player ) < full_hp
		if since_shot == nil and ( hurt or shooter_ran( shooter ) ) then
			steer.log( hurt and "the player is hurt" or "the shooter ran" )
			since_shot = 0
		end
		if not pictured and ( hurt or ( since_shot ~= nil and since_shot >= 2 * STEP ) ) then
			pictured = true
			steer.log( hurt and "picture of the first hurt" or "picture while wading" )
			steer.key_down( "F2" )
		elseif pictured then
			steer.key_up( "F2" )
		end
		-- A step: the key held for half of it.
		if frame % STEP == 0 then
			steer.key_down( key )
		elseif frame % STEP == STEP / 2 then
			steer.key_up( key )
			key = key == "D" and "A" or "D"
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
	steer.log( "waded " .. math.floor( frame / STEP ) .. " steps" )
end
