-- The water flask thrown: the player, once it stands, walks west to the flask nearest it by the start
-- (hopping where the crate stops it), presses E until it carries the flask, turns the wheel up once to
-- take it in the hand, and throws it up to the east with a left click, aimed at a place of the world
-- (a throw aimed at a place of the screen went west, came down on the shaft's rim and slid into the
-- shaft unbroken); two pictures (F2) are taken of its flight, and the run waits until it has burst.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/potions_flask.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	local flask = take_the_water_flask( player )
	local sx, sy = steer.player_pos()
	steer.aim_at( sx + 50, sy - 50 )
	steer.wait( 10 )
	-- A click throws the flask once the hand is ready for it: one that came too early leaves it in the
	-- hand, and the next click throws it.
	local function thrown()
		return not steer.alive( flask ) or EntityGetParent( flask ) == 0
	end
	local px, py
	for attempt = 1, 8 do
		steer.mouse_down( "left" )
		steer.wait( 2 )
		steer.mouse_up( "left" )
		px, py = steer.player_pos()
		for i = 1, 15 do
			if thrown() then
				break
			end
			steer.wait( 1 )
		end
		if thrown() then
			break
		end
		steer.log( "the flask still in the hand: clicking again" )
	end
	steer.wait_until( "the flask in flight", 60, function()
		if not steer.alive( flask ) or EntityGetParent( flask ) ~= 0 then
			return false
		end
		local x, y = EntityGetTransform( flask )
		return ( x - px ) ^ 2 + ( y - py ) ^ 2 > 100
	end )
	steer.log( "the flask in flight" )
	steer.tap( "F2" )
	steer.wait( 6 )
	steer.tap( "F2" )
	steer.wait_until( "the flask burst", 300, function()
		return not steer.alive( flask )
	end )
	steer.log( "the flask burst" )
	steer.wait( 30 )
end
