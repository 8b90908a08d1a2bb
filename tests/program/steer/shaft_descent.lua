-- A newcomer down the start's shaft: west to it (x 26), in and down ledge by ledge until it lands out
-- of the shaft (one who starts on a teleport pad is first carried into the well by it), where the hit
-- points its falls took on the way must stay under a small share and the landing must lie below the
-- shaft's last ledge; then on from the foot as a player would go: east with D held, or, where the
-- caverns' rock closes the way east, W with D still held, up into the well. shaft_let_go.lua plays it
-- with another way in.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- A loss of at least this much `hp` in one frame is a fall's (the least a fall takes is 0.1); the flames
-- a walker catches in the camp's oil pit on its way west take about a thousandth a frame.
local BLOW = 0.05
-- The most the way down may cost, in hit points (the game shows 25 for each point of `hp`).
local FAIR_LOSS = 6 / 25
-- How far east of the foot a walker has got on.
local ON_EAST = 20
-- A pad this near the player where it first stands is the one it starts on.
local ON_PAD = 30
-- The well's columns under each side's ledges, and the rows from the mouth to the shaft's last row.
local WEST_LEDGES = 20
local EAST_LEDGES = 31
local MOUTH_Y = -100
local SHAFT_BOTTOM = 39

-- The top row of the lowest ledge in the shaft: the lowest rock in either side's column that has open
-- cells over it.
local function last_ledge_top()
	local lowest = nil
	for _, x in ipairs( { WEST_LEDGES, EAST_LEDGES } ) do
		for y = MOUTH_Y, SHAFT_BOTTOM do
			if SteerCellAt( x, y ) == "rock" and SteerCellAt( x, y - 1 ) ~= "rock" then
				lowest = math.max( lowest or y, y )
			end
		end
	end
	return lowest
end

local function off_the_pad()
	local sx, sy = steer.player_pos()
	local pad = steer.nearest_named( "prop", "teleport_pad", sx, sy )
	if pad == nil then
		return
	end
	local px, py = EntityGetTransform( pad )
	if math.abs( px - sx ) < ON_PAD and math.abs( py - sy ) < ON_PAD then
		steer.wait_until( "the pad carrying the player into the well", 900, function()
			return steer.in_the_shaft( steer.player_pos() )
		end )
	end
end

-- The way in that most runs take: walk_to the shaft's middle.
function walk_into_the_shaft()
	steer.walk_to( SHAFT_X, 4, 900 )
end

-- Plays the way down and on, `way_in()` bringing the player from the start over the well.
function shaft_descent( way_in )
	local player = steer.wait_for_standing_player()
	off_the_pad()
	way_in()
	local hp = steer.health( player )
	local lost = 0
	local function watch()
		local now = steer.health( player )
		if now ~= nil and hp - now >= BLOW then
			lost = lost + hp - now
		end
		hp = now or hp
	end
	local x, y = steer.down_the_shaft( 1500, watch )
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
	local ledge = last_ledge_top()
	if ledge == nil or y < ledge then
		error( string.format( "the way down ended at %.1f, over the last ledge at %s", y, tostring( ledge ) ), 0 )
	end
	steer.on_from_the_foot( ON_EAST )
end

steer.run = function()
	shaft_descent( walk_into_the_shaft )
end
