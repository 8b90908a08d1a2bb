-- The building run: once the player stands by the building tool, E takes it and a turn of the wheel up
-- brings it to the hand; then three clicks up and to the west, each once the last plank is nailed (the
-- tool's uses fell by one).
dofile( "data/scripts/scenario/steer.lua" )

local function uses( tool )
	local _, value = steer.component_with( tool, "uses_remaining" )
	return tonumber( value )
end

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	local tool = steer.nearest_named( "item", "building_tool", x, y )
	if tool == nil then
		error( "no building tool by the start", 0 )
	end
	steer.wait_until_pickable( tool )
	steer.tap( "E" )
	steer.wait_until( "the tool taken", 60, function() return EntityGetParent( tool ) ~= 0 end )
	steer.wheel( "up" )
	steer.wait_until( "the tool in the hand", 60, function() return steer.held_item() == tool end )
	steer.log( "the tool is held with " .. tostring( uses( tool ) ) .. " planks" )
	for i, dx in ipairs( { -190, -186, -182 } ) do
		local before = uses( tool )
		steer.aim_at( x + dx, y - 133 )
		steer.wait_for_aim()
		steer.mouse_down( "left" )
		steer.frame()
		steer.mouse_up( "left" )
		steer.wait_until( "plank " .. i .. " nailed", 60, function() return uses( tool ) == before - 1 end )
		steer.log( "plank " .. i .. " nailed" )
	end
	steer.wait( 10 )
end
