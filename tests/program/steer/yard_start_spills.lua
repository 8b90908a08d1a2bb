-- A new player stands at the start and looks west and up over the hill, as a newcomer looking about
-- would, for a minute: no liquid of the yard's flasks (the shelf's acid, teleportatium, invisiblium and
-- lively concoction, the camp's healing liquid and polymorphine) lies anywhere between the camp and the
-- practice yard's shelf, from the ground up to over the gantry's beam, and the shelf's blasting crate is
-- still there. Nobody touched them: a flask that spills here broke by itself. The first spilt cell found
-- fails the run with its material, place and frame; the crate's cells are logged at the end.
dofile( "data/scripts/scenario/steer.lua" )

local SECONDS = 60
-- The camp, the start, the gantry and the shelf, from over the beam down below the start's ground.
local WEST, EAST, TOP, BOTTOM = 100, 560, -300, -60
-- The shelf, where the blasting crate stands (a body of about 290 cells).
local SHELF_WEST, SHELF_EAST, SHELF_TOP, SHELF_BOTTOM = 440, 560, -240, -176
local FLASKS = {
	acid = true,
	magic_liquid_teleportation = true,
	magic_liquid_invisibility = true,
	magic_liquid_hp_regeneration_unstable = true,
	magic_liquid_polymorph = true,
	magic_liquid_hp_regeneration = true,
}

local function first_spill()
	for y = TOP, BOTTOM do
		for x = WEST, EAST do
			local material = SteerCellAt( x, y )
			if material ~= nil and FLASKS[material] then
				return material, x, y
			end
		end
	end
	return nil
end

local function crate_cells()
	local n = 0
	for y = SHELF_TOP, SHELF_BOTTOM do
		for x = SHELF_WEST, SHELF_EAST do
			if SteerCellAt( x, y ) == "blasting_crate" then
				n = n + 1
			end
		end
	end
	return n
end

steer.run = function()
	steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	steer.aim_at( x - 40, y - 30 )
	for second = 1, SECONDS do
		steer.wait( 60 )
		local material, sx, sy = first_spill()
		if material ~= nil then
			steer.tap( "F2" )
			steer.wait( 2 )
			error( string.format( "%s spilt at %d %d after %d s at the start", material, sx, sy, second ), 0 )
		end
		if second == 5 then
			steer.tap( "F2" )
		end
	end
	steer.log( string.format( "no flask's liquid in the yard after %d s; the blasting crate: %d cells",
		SECONDS, crate_cells() ) )
	steer.tap( "F2" )
	steer.wait( 2 )
end
