-- The charged door's watch: once the camp's pond lies west of the start, the run lays the shipped charged
-- door in it, its foot just under the water's surface (the ray starts in the water and stops where it
-- starts; on the pond's floor, by its sloping bank, the bolt's current does not reach the receiver's
-- square), and the arc bolt's shooter in the air over the pond (its script, the run's, fires or does
-- nothing), over the receiver at the door's foot (6 cells west of its middle) and just clear of the door:
-- a strike farther off leaves its bolts of current to wander the water, and whether one passes the
-- receiver is a draw. The door is laid only once the pond is there: the camp's scene clears its area as
-- it is placed, which it may be after the start's chunk is made. The player stands by the start while the
-- shooter runs its script; the door is given up to a second to go, then its smoke 140 frames to drift
-- off, with a picture 40 frames before the end.
dofile( "data/scripts/scenario/steer.lua" )

-- The shooter's script is taken off it once it has run.
local function shooter_ran( shooter )
	return EntityGetFirstComponent( shooter, "LuaComponent" ) == nil
end

-- The pond's column, the rows over its surface and under it the ray looks through, and the frames the
-- camp is given to be placed.
local POND_X, ABOVE_POND, UNDER_POND, CAMP = 104, -104, -20, 600

-- The pond's surface in its column: where the ray down from over it meets water; nil before the camp's
-- scene has laid it.
local function pond_surface()
	local hit, gx, gy = Raytrace( POND_X, ABOVE_POND, POND_X, UNDER_POND )
	if hit and SteerCellAt( gx, gy ) == "water" then
		return { gx, gy }
	end
	return nil
end

function steer.run()
	steer.wait_for_standing_player()
	local surface = steer.wait_until( "the camp's pond", CAMP, pond_surface )
	local gx, gy = math.floor( surface[1] ), math.floor( surface[2] )
	EntityLoad( "data/entities/props/charged_door.xml", gx, gy + 1 )
	steer.log( string.format( "scenario door at %d %d", gx, gy ) )
	EntityLoad( "data/entities/props/arc_shooter.xml", gx - 8, -140 )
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
