-- The night walk: the player walks east from the start, hopping over steps, into the next 512-pixel
-- block, and on until the director's night event has gathered a pair of dusk moths since: two moths new
-- to the world, the second come in 16 pixels right of and 16 above where the first came in (the hills'
-- own moths, seeded from their chunks, stand in no such pair). The blocks that stream in with the start
-- have their night events as the game begins; those do not count.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	local x, y = steer.player_pos()
	steer.log( string.format( "player at %.1f %.1f", x, y ) )
	local seen = {}
	for _, id in ipairs( steer.all_looking( "animal", "dusk_moth" ) ) do
		seen[id] = true
	end
	local arrivals = {}
	local border = ( math.floor( x / 512 ) + 1 ) * 512
	local function moth_pair()
		local px = steer.player_pos()
		for _, id in ipairs( steer.all_looking( "animal", "dusk_moth" ) ) do
			if not seen[id] and px ~= nil and px >= border then
				seen[id] = true
				local mx, my = EntityGetTransform( id )
				for _, first in ipairs( arrivals ) do
					if math.abs( mx - first.x - 16 ) < 3 and math.abs( my - first.y + 16 ) < 3 then
						return { x = first.x, y = first.y }
					end
				end
				table.insert( arrivals, { x = mx, y = my } )
			else
				seen[id] = true
			end
		end
		return nil
	end
	local pair = steer.walk_until( "D", "the night's moths", 1800, moth_pair )
	local px, py = steer.player_pos()
	steer.log( string.format( "the night's moths gathered at %.1f %.1f, the player at %.1f %.1f", pair.x, pair.y, px, py ) )
	steer.wait( 30 )
end
