-- A newcomer's rounds about the start: from where it first stands east to the shop, on to the yard's
-- east end, on east past the altar over the pressure plate (which opens the gate) to the gate's far
-- side short of the tripwire, back west to the start and again east, standing a while at each place,
-- as a new player looks round, until a minute has passed. A walker held up hops, as a player
-- hops a step. Should the player die on the way, the rounds end there and the run's checks say why.
dofile( "data/scripts/scenario/steer.lua" )

-- The places the rounds go to (world x) and how long the newcomer stands at each.
local ROUNDS = { 380, 540, 680, 380, 250 }
local STAND_FRAMES = 240
local ROUND_LIMIT = 600
local PLAY_FRAMES = 3600

-- Walks to x, hopping when held up; false when the player is gone or the walk gave up.
local function walk( x )
	for i = 0, ROUND_LIMIT do
		local px = steer.player_pos()
		if px == nil then
			return false
		end
		if math.abs( px - x ) <= 6 then
			steer.key_up( "A" )
			steer.key_up( "D" )
			steer.key_up( "W" )
			return true
		end
		local ahead = px < x and "D" or "A"
		steer.key_up( px < x and "A" or "D" )
		steer.key_down( ahead )
		-- A hop every so often while held up by a step or a body.
		if i % 40 == 20 then
			steer.key_down( "W" )
		elseif i % 40 == 32 then
			steer.key_up( "W" )
		end
		steer.frame()
	end
	steer.let_go()
	return true
end

local function stand( frames )
	for i = 1, frames do
		if steer.player_pos() == nil then
			return false
		end
		steer.frame()
	end
	return true
end

function steer.run()
	steer.wait_for_standing_player()
	local start = GameGetFrameNum()
	local x, y = steer.player_pos()
	steer.log( string.format( "newcomer stands at %.1f %.1f", x, y ) )
	local round = 1
	while GameGetFrameNum() - start < PLAY_FRAMES do
		local to = ROUNDS[( round - 1 ) % #ROUNDS + 1]
		if not walk( to ) or not stand( STAND_FRAMES ) then
			steer.log( "the newcomer is gone" )
			return
		end
		x, y = steer.player_pos()
		steer.log( string.format( "round %d: newcomer at %.1f %.1f", round, x, y ) )
		round = round + 1
	end
	steer.log( "the newcomer's minute is over" )
end
