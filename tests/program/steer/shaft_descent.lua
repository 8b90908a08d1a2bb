-- A newcomer down the start's shaft: west to it (x 26), in and down ledge by ledge to below its foot
-- (one who starts on a teleport pad is first carried into the well by it),
-- where the hit points its falls took on the way must stay under a small share; then on from
-- the foot as a player would go: east with D held, or, where the caverns' rock closes the way east, W
-- with D still held, up into the well.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- A loss of at least this much `hp` in one frame is a fall's (the least a fall takes is 0.1); the flames
-- a walker catches in the camp's oil pit on its way west take about a thousandth a frame.
local BLOW = 0.05
-- The shaft's foot: below it the player is in the caverns.
local SHAFT_FOOT_Y = 30
-- The most the way down may cost, in hit points (the game shows 25 for each point of `hp`).
local FAIR_LOSS = 6 / 25
-- How far east of the foot a walker has got on, and frames without a move that tell the way has ended.
local ON_EAST = 20
local STALLED = 30
-- A pad this near the player where it first stands is the one it starts on.
local ON_PAD = 30

function steer.run()
	local player = steer.wait_for_standing_player()
	local sx, sy = steer.player_pos()
	local pad = steer.nearest_named( "prop", "teleport_pad", sx, sy )
	if pad ~= nil then
		local px, py = EntityGetTransform( pad )
		if math.abs( px - sx ) < ON_PAD and math.abs( py - sy ) < ON_PAD then
			steer.wait_until( "the pad carrying the player into the well", 900, function()
				local _, y = steer.player_pos()
				return y > SHAFT_FOOT_Y - 40
			end )
		end
	end
	steer.walk_to( SHAFT_X, 4, 900 )
	local hp = steer.health( player )
	local lost = 0
	local function watch()
		local now = steer.health( player )
		if now ~= nil and hp - now >= BLOW then
			lost = lost + hp - now
		end
		hp = now or hp
	end
	local x, y = steer.down_the_shaft( SHAFT_FOOT_Y, 1500, watch )
	local standing = 0
	steer.wait_until( "the player on the caverns' ground", 600, function()
		watch()
		standing = steer.on_ground( player ) and standing + 1 or 0
		return standing >= 10
	end )
	steer.log( string.format( "down the shaft at %.1f %.1f, %.1f hit points lost", x, y, lost * 25 ) )
	if lost > FAIR_LOSS then
		error( string.format( "the way down cost %.1f hit points", lost * 25 ), 0 )
	end
	local foot_x = steer.player_pos()
	local last_x = nil
	local still = 0
	steer.key_down( "D" )
	local east = steer.wait_until( "the way east to go on or end", 900, function()
		local px = steer.player_pos()
		if px >= foot_x + ON_EAST then
			return "on"
		end
		still = ( last_x ~= nil and math.abs( px - last_x ) < 0.05 ) and still + 1 or 0
		last_x = px
		return still >= STALLED and "ended"
	end )
	if east == "on" then
		steer.log( string.format( "walked on east to %.1f %.1f", steer.player_pos() ) )
		steer.key_up( "D" )
		return
	end
	steer.log( string.format( "the way east ends at %.1f %.1f", steer.player_pos() ) )
	steer.fly_up_into_the_well( SHAFT_FOOT_Y )
end
