-- The yard's chest once, a second in: where it stands, how far it is turned and how far below its foot
-- the first cell lies (0 or less when it stands on the ground).
if GameGetFrameNum() ~= 60 then
	return
end
for _, id in ipairs( EntityGetWithTag( "chest" ) or {} ) do
	local x, y, angle = EntityGetTransform( id )
	if x > 100 and x < 260 and y > -220 and y < -60 then
		local hit, _, gy = Raytrace( x, y - 1, x, y + 100 )
		local gap = hit and ( gy - y ) or 100
		print( string.format( "yard chest %.1f %.1f angle %.3f gap %.1f", x, y, angle, gap ) )
	end
end
