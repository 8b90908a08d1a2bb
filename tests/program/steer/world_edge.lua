-- The world's edge: the player is moved by a script to the reach itself, where the world is made around
-- it and it stands or falls as anywhere; then moves past the reach (one cell past it, and twice as far,
-- where the chunk keys once named chunks near the origin) are refused and it stays at the edge. The run
-- then quits, saving.
dofile( "data/scripts/scenario/steer.lua" )

local kReach = 8388608

function steer.run()
	local player = steer.wait_for_player()
	EntitySetTransform( player, kReach, -100 )
	steer.wait( 2 )
	local x = EntityGetTransform( player )
	if x ~= kReach then
		error( "the move to the reach was refused: the player is at " .. tostring( x ), 0 )
	end
	-- The world is made around the edge as anywhere: cells come into the player's chunk.
	steer.wait_until( "the world to be made at the edge", 600, function()
		for dy = -100, 400, 20 do
			if SteerCellAt( kReach - 40, dy ) ~= nil then
				return true
			end
		end
		return false
	end )
	for _, past in ipairs( { { kReach + 1, -100 }, { 16777216, 0 }, { 0, -16777216 }, { 16777217, -16777216 } } ) do
		EntitySetTransform( player, past[1], past[2] )
		steer.wait( 1 )
		local px = EntityGetTransform( player )
		if math.abs( px - kReach ) > 600 then
			error( "a move past the reach was taken: the player is at " .. tostring( px ), 0 )
		end
	end
	steer.wait( 240 )
	if not steer.alive( player ) then
		-- Falling or burning at the edge is the world's own; what matters is that the game goes on.
		steer.log( "the player did not live through the edge's four seconds" )
		return
	end
	local px, py = EntityGetTransform( player )
	steer.log( string.format( "at the edge: %.0f %.0f", px, py ) )
end
