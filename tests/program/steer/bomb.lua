-- The bomb run: a few steps east, the bomb wand with one turn of the wheel, and a bomb lobbed high over
-- the first dummies at the two barrels by the fourth one. A bomb that comes down too short or too long
-- (where a bomb lands follows from its draws and the ground it meets) moves the next aim by the miss,
-- as a player would; then the blasts are waited for.
dofile( "data/scripts/scenario/steer.lua" )

local function bomb()
	return EntityGetWithTag( "scenario_bomb" )[1]
end

-- Throws one bomb at the world point, and returns where it burst.
local function throw_at( px, py, x, y )
	-- The ember bomb leaves at about 225 pixels a second and falls at 400.
	local ax, ay = steer.lob( px, py - 4, x, y, 225, 400, true )
	if ax == nil then
		error( "the barrels are out of the bomb's reach", 0 )
	end
	steer.aim_at( ax, ay )
	steer.wait( 10 )
	steer.mouse_down( "left" )
	steer.wait( 2 )
	steer.mouse_up( "left" )
	local flying = steer.wait_until( "the bomb to leave the wand", 120, bomb )
	local bx, by = EntityGetTransform( flying )
	steer.wait_until( "the bomb to burst", 400, function()
		if not steer.alive( flying ) then
			return true
		end
		bx, by = EntityGetTransform( flying )
		return false
	end )
	steer.log( string.format( "bomb burst at %.1f %.1f", bx, by ) )
	return bx, by
end

function steer.run()
	steer.wait_for_player()
	local x, y = steer.player_pos()
	steer.walk_to( x + 30 )
	local barrel = steer.nearest_looking( "prop", "explosive_barrel", x, y )
	local bx, by = EntityGetTransform( barrel )
	local dummy = steer.nearest_looking( "prop", "target_dummy.png", bx, by )
	local dx, dy = EntityGetTransform( dummy )
	steer.log( string.format( "barrel at %.1f %.1f, dummy at %.1f %.1f", bx, by, dx, dy ) )
	steer.wheel( "down" )
	steer.wait( 60 )
	local px, py = steer.player_pos()
	local tx, ty = bx, by
	for try = 1, 4 do
		local lx, ly = throw_at( px, py, tx, ty )
		steer.aim( nil )
		steer.wait( 30 )
		if #steer.all_looking( "prop", "explosive_barrel" ) < 2 then
			break
		end
		tx = tx + ( bx - lx )
		steer.wait( 30 )
	end
	steer.wait_until( "both barrels to go off", 600, function()
		return #steer.all_looking( "prop", "explosive_barrel" ) == 0
	end )
	steer.wait( 120 )
end
