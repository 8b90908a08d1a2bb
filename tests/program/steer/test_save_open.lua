-- The test-save browser with the one prepared file it lists clicked: its player starts in a world whose
-- hill covers the place the file's name gives. Once it appears it must stand in the open, not inside the
-- hill: for the next five seconds no more than a few cells of the world lie inside its box (rain and
-- grass blades may), its lungs stay full and it loses no hit points. Pictured at rest.
dofile( "data/scripts/scenario/steer.lua" )

-- Window pixels of the 1280 x 720 window: the first listed file, under the browser's start button.
local kFirstFile = { 360, 169 }
-- Cells of the box (6 x 12) that may hold something while the player stands in the open.
local kCellsAllowed = 8

local function cells_in_box( player )
	local x, y = EntityGetTransform( player )
	local count = 0
	for dx = -3, 2 do
		for dy = -12, -1 do
			if SteerCellAt( math.floor( x ) + dx, math.floor( y ) + dy ) ~= nil then
				count = count + 1
			end
		end
	end
	return count
end

function steer.run()
	steer.wait_until( "the browser over the loading screen", 10, function()
		return steer.state() == "loading"
	end )
	steer.wait( 15 )
	steer.click( kFirstFile[1], kFirstFile[2] )
	local player = steer.wait_for_player( 600 )
	local damage = EntityGetFirstComponent( player, "DamageModelComponent" )
	local hp = ComponentGetValueFloat( damage, "hp" )
	-- Its chunks load and the placement step sets it down: it leaves the place the file's name gives (a
	-- buried player never does, so two seconds end the wait) and stands on ground.
	local start_x, start_y = steer.player_pos()
	local waited = 0
	steer.wait_until( "the prepared player set down", 130, function()
		local x, y = steer.player_pos()
		waited = waited + 1
		return math.abs( x - start_x ) + math.abs( y - start_y ) > 2 or waited >= 120
	end )
	steer.wait_until_settled( player, 10, 300 )
	local px, py = steer.player_pos()
	steer.log( string.format( "the prepared player at %.1f %.1f with %.2f hit points", px, py, hp ) )
	for frame = 1, 300 do
		local cells = cells_in_box( player )
		if cells > kCellsAllowed then
			local x, y = steer.player_pos()
			error( string.format( "the player at %.1f %.1f has %d cells of the world inside its box", x, y,
				cells ), 0 )
		end
		local air = ComponentGetValueFloat( damage, "air_in_lungs" )
		if air < ComponentGetValueFloat( damage, "air_in_lungs_max" ) then
			error( string.format( "the player runs out of air (%.2f left)", air ), 0 )
		end
		steer.frame()
	end
	local x, y = steer.player_pos()
	local now = ComponentGetValueFloat( damage, "hp" )
	steer.log( string.format( "the prepared player stands at %.1f %.1f with %.2f hit points", x, y, now ) )
	if now < hp then
		error( string.format( "the player lost hit points: %.2f of %.2f", now, hp ), 0 )
	end
	steer.tap( "F2" )
	steer.wait( 5 )
end
