-- A newcomer's first try of the jetpack: on the ground by the gantry east of the start, under the open
-- sky (the gantry's floor lies under its beam), W held for two and a half seconds and let go; the
-- landing must leave the player most of its health. Logs how high the flight rose and what it cost.
dofile( "data/scripts/scenario/steer.lua" )

-- Places by the gantry to fly from, the first with open sky over it taken: the yard west of the gantry,
-- its ramps' feet.
local FLIGHT_XS = { 250, 270, 400, 420 }
-- The yard's ground lies about row -136; open sky is this many cells free from a little above it.
local GROUND_Y = -140
local OPEN_SKY = 320
local HOLD = 150
-- The landing may cost at most this share of the player's full health.
local FAIR_SHARE = 0.25
-- The least drop that hurts (the player's damage model's `falling_damage_height_min`) and a margin.
local LOW_FLIGHT = 100

local function fall_count( player )
	local model = EntityGetFirstComponent( player, "DamageModelComponent" )
	return model and ComponentGetValueInt( model, "mFallCount" ) or 0
end

local function open_sky_over( x )
	for y = GROUND_Y, GROUND_Y - OPEN_SKY, -1 do
		for dx = -3, 3 do
			if SteerCellAt( x + dx, y ) ~= nil then
				return false
			end
		end
	end
	return true
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local flight_x = nil
	for _, x in ipairs( FLIGHT_XS ) do
		if flight_x == nil and open_sky_over( x ) then
			flight_x = x
		end
	end
	if flight_x == nil then
		error( "no open sky over the places by the gantry", 0 )
	end
	steer.walk_to( flight_x, 4, 1200 )
	-- The first time a body leaves the ground costs nothing on landing: hop, as a walker has.
	if fall_count( player ) < 1 then
		steer.tap( "W", 3 )
	end
	local standing = 0
	steer.wait_until( "the player standing before its flight", 600, function()
		standing = steer.on_ground( player ) and standing + 1 or 0
		return standing >= 30
	end )
	if fall_count( player ) < 1 then
		error( "the player has not left the ground before its flight", 0 )
	end
	local x, ground_y = steer.player_pos()
	local before = steer.health( player )
	local model = EntityGetFirstComponent( player, "DamageModelComponent" )
	local full = ComponentGetValueFloat( model, "max_hp" )
	local top = ground_y
	steer.key_down( "W" )
	for _ = 1, HOLD do
		local _, y = steer.player_pos()
		top = math.min( top, y )
		coroutine.yield()
	end
	steer.key_up( "W" )
	standing = 0
	steer.wait_until( "the player landed after its flight", 900, function()
		local _, y = steer.player_pos()
		if y ~= nil then
			top = math.min( top, y )
		end
		standing = steer.on_ground( player ) and standing + 1 or 0
		return standing >= 20
	end )
	local after = steer.health( player ) or 0
	local lx, ly = steer.player_pos()
	steer.log( string.format( "flew from %.1f %.1f up %.1f pixels, landed at %.1f %.1f, landing cost %.1f of %.1f"
		.. " hit points", x, ground_y, ground_y - top, lx, ly, ( before - after ) * 25, full * 25 ) )
	-- A flight that stayed low tells nothing of its landing: falls shorter than this cost nothing.
	if ground_y - top < LOW_FLIGHT then
		error( string.format( "the flight rose only %.1f pixels", ground_y - top ), 0 )
	end
	if before - after > full * FAIR_SHARE then
		error( string.format( "the first flight's landing cost %.1f hit points", ( before - after ) * 25 ), 0 )
	end
end
