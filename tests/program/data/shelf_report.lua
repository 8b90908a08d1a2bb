-- The practice yard's shelf once, a second in: every crate (a body that is no item) and every flask (an
-- item holding a material) that stands on it.
if GameGetFrameNum() ~= 60 then
	return
end
for id = 1, 1000 do
	if EntityGetIsAlive( id ) then
		local x, y = EntityGetTransform( id )
		if x and x > 470 and x < 570 and y > -260 and y < -160 then
			local item = EntityGetFirstComponent( id, "ItemComponent" )
			if EntityGetFirstComponent( id, "MaterialInventoryComponent" ) and item then
				print( string.format( "shelf flask %d at %.0f %.0f", id, x, y ) )
			elseif EntityGetFirstComponent( id, "PhysicsBodyComponent" ) and not item then
				print( string.format( "shelf crate %d at %.0f %.0f", id, x, y ) )
			end
		end
	end
end
