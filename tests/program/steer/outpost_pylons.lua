-- By the storm pylons: the player, set down there, stands while the pylons arc; a picture (F2) is kept
-- as the third arc runs, and the run ends after the eighth (four seconds of them), whether or not the
-- arcs reached the player.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.wait_until_settled( steer.player() )
	local x, y = steer.player_pos()
	local arcs = {}
	for _, pylon in ipairs( steer.with_tag( "storm_pylon", x, y ) ) do
		table.insert( arcs, EntityGetFirstComponent( pylon, "ArcComponent" ) )
	end
	if #arcs < 2 then
		error( "fewer than two storm pylons", 0 )
	end
	-- A pylon's spark sets its arc's lifetime, which then runs down: each rise is one arc.
	local running = {}
	local count = 0
	local function arcs_since( wanted )
		return function()
			for i, arc in ipairs( arcs ) do
				local now = ComponentGetValueInt( arc, "lifetime" ) > 0
				if now and not running[i] then
					count = count + 1
				end
				running[i] = now
			end
			return count >= wanted
		end
	end
	steer.wait_until( "three arcs of the pylons", 600, arcs_since( 3 ) )
	steer.log( "the pylons' third arc" )
	steer.tap( "F2" )
	steer.wait_until( "eight arcs of the pylons", 600, arcs_since( 8 ) )
end
