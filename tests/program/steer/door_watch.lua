-- The charged door's watch: the player stands by the start while the shooter over the pond runs its
-- script; the door is given up to a second to go, then its smoke 140 frames to drift off, with a
-- picture 40 frames before the end.
dofile( "data/scripts/scenario/steer.lua" )

-- The shooter's script is taken off it once it has run.
local function shooter_ran( shooter )
	return EntityGetFirstComponent( shooter, "LuaComponent" ) == nil
end

function steer.run()
	steer.wait_for_standing_player()
	local shooter = steer.wait_until( "the shooter over the pond", 120, function()
		return ( EntityGetWithTag( "scenario_shooter" ) or {} )[1]
	end )
	local sx, sy = EntityGetTransform( shooter )
	local door = steer.nearest_named( "prop", "charged_door", sx, sy )
	if door == nil or shooter_ran( shooter ) then
		error( "no door in the pond, or no shooter waiting over it", 0 )
	end
	steer.wait_until( "the shooter's script", 600, function() return shooter_ran( shooter ) end )
	steer.log( "the shooter ran" )
	for i = 1, 60 do
		if not steer.alive( door ) then
			steer.log( "the door went" )
			break
		end
		steer.frame()
	end
	steer.wait( 100 )
	steer.tap( "F2" )
	steer.wait( 40 )
end
