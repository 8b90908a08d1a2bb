-- The hunting party of the cave below the start: the player, set down in that cave, stands while the
-- party's three hunters walk; their places are followed for ten seconds, a picture (F2) is kept while
-- all three are in view once the camera has settled, and the run reports how far each walked and how
-- far apart the first and the last of them were, on average and at most.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.wait_until_settled( steer.player() )
	local x, y = steer.player_pos()
	steer.log( "the player stands at " .. math.floor( x ) .. " " .. math.floor( y ) )
	local party = steer.wait_until( "the hunting party", 600, function()
		local found = steer.with_tag( "hunting_party", x, y )
		return #found >= 3 and found
	end )
	-- The camera leads the mouse: pointing at the middle hunter brings the party's floor into view.
	steer.aim_at_entity( party[2] )
	local start = {}
	for i = 1, 3 do
		start[i] = { EntityGetTransform( party[i] ) }
	end
	local walked = { 0, 0, 0 }
	local widest = 0
	local spread_sum = 0
	local pictured = false
	for frame = 1, 600 do
		local low, high = nil, nil
		local in_view = true
		for i = 1, 3 do
			if not steer.alive( party[i] ) then
				error( "a hunter of the party died", 0 )
			end
			local hx, hy = EntityGetTransform( party[i] )
			walked[i] = math.max( walked[i], math.abs( hx - start[i][1] ) )
			low = math.min( low or hx, hx )
			high = math.max( high or hx, hx )
			in_view = in_view and math.abs( hx - x ) < 250 and math.abs( hy - y ) < 150
		end
		widest = math.max( widest, high - low )
		spread_sum = spread_sum + ( high - low )
		if frame >= 400 and in_view and not pictured then
			steer.tap( "F2" )
			pictured = true
		end
		steer.frame()
	end
	steer.log( string.format( "party walked %d %d %d, %d apart on average and at most %d, pictured %s",
		math.floor( walked[1] ), math.floor( walked[2] ), math.floor( walked[3] ),
		math.floor( spread_sum / 600 ), math.floor( widest ), tostring( pictured ) ) )
end
