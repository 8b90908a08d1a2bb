-- The charged door scenario's hills: the shipped charged door standing in the pond west of the start, its
-- foot just under the water's surface (the ray starts in the water and stops where it starts; on the
-- pond's floor, by its sloping bank, the bolt's current does not reach the receiver's square), and the
-- arc bolt's shooter in the air over the pond (its script, the run's, fires or does nothing), over the
-- receiver at the door's foot (6 cells west of its middle) and just clear of the door: a strike farther
-- off leaves its bolts of current to wander the water, and whether one passes the receiver is a draw.

function init(x, y, w, h)
	if x ~= 0 or y ~= -512 then
		return
	end
	local hit, gx, gy = Raytrace( 104, -104, 104, -20 )
	if hit then
		EntityLoad( "data/entities/props/charged_door.xml", gx, gy + 1 )
		print( "scenario door at " .. gx .. " " .. gy )
		EntityLoad( "data/entities/props/arc_shooter.xml", gx - 8, -140 )
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
