-- Debug mode's views and tools: F5, the view settings' check boxes (the bodies' shapes and boxes, the
-- cell counts, the developer keys, with PICK the dragging of bodies, the biomes' height line), F7's
-- developer menu twice (its mark of the mouse's place, then a crate dropped on the player); once the
-- crate rests, the left button held on it lifts it by a mouse drawn upwards, and, still held, clicks
-- the entity markers' check box, which writes the entity list. F2 pictures the views.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/debug_keys.lua" )

PICK = PICK == nil and true or PICK

-- Internal pixels (1280 x 720): the developer menu's rows of the mark and of the crate.
local kMarkRow = { 290, 291 }
local kCrateRow = { 290, 271 }

local function crates()
	local found = {}
	for _, id in ipairs( steer.all_looking( "prop", "crate.png" ) ) do
		found[id] = true
	end
	return found
end

function steer.run()
	debug_keys.debug_mode()
	local boxes = { "shapes", "boxes", "counts", "keys" }
	if PICK then
		table.insert( boxes, "pick" )
	end
	table.insert( boxes, "biome_height" )
	debug_keys.view_settings( boxes )
	local px, py = steer.player_pos()
	steer.tap( "F7" )
	steer.wait( 8 )
	steer.click( kMarkRow[1], kMarkRow[2] )
	steer.wait( 8 )
	local before = crates()
	steer.tap( "F7" )
	steer.wait( 8 )
	steer.click( kCrateRow[1], kCrateRow[2] )
	local crate = steer.wait_until( "the dropped crate", 60, function()
		for id, _ in pairs( crates() ) do
			if not before[id] then
				return id
			end
		end
		return nil
	end )
	-- At rest: its place the same for ten frames.
	local last_x, last_y = EntityGetTransform( crate )
	local resting = 0
	steer.wait_until( "the crate to come to rest", 300, function()
		local x, y = EntityGetTransform( crate )
		resting = ( math.abs( x - last_x ) < 0.1 and math.abs( y - last_y ) < 0.1 ) and resting + 1 or 0
		last_x, last_y = x, y
		return resting >= 10
	end )
	local cx, cy = EntityGetTransform( crate )
	steer.log( string.format( "the crate rests at %.1f %.1f, the player at %.1f %.1f", cx, cy, px, py ) )
	steer.aim_at( cx, cy )
	steer.wait( 3 )
	steer.mouse_down()
	-- Up by about 67 pixels, in ten steps of two frames.
	for i = 1, 10 do
		steer.aim_at( cx, cy - 6.7 * i )
		steer.wait( 2 )
	end
	steer.wait( 20 )
	steer.aim( nil )
	steer.tap( "F6" )
	steer.wait( 8 )
	steer.click( debug_keys.box_x, debug_keys.boxes.entities )
	steer.wait( 5 )
	steer.tap( "F6" )
	steer.wait( 3 )
	cx, cy = EntityGetTransform( crate )
	steer.log( string.format( "the crate is at %.1f %.1f", cx, cy ) )
	steer.tap( "F2" )
	steer.wait( 5 )
end
