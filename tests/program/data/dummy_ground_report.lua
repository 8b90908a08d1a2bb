-- The yard's target dummies once, a second in: where each stands and how far below its foot the first
-- cell lies (0 or less when it stands on the ground).
if GameGetFrameNum() ~= 60 then
	return
end
for _, id in ipairs( EntityGetWithTag( "prop" ) or {} ) do
	local model = EntityGetFirstComponent( id, "DamageModelComponent" )
	if model and string.find( ComponentGetValue( model, "ragdoll_filenames_file" ), "target_dummy", 1, true ) then
		local x, y = EntityGetTransform( id )
		local hit, gx, gy = Raytrace( x, y - 1, x, y + 100 )
		local gap = hit and ( gy - y ) or 100
		print( string.format( "yard dummy %.1f %.1f gap %.1f", x, y, gap ) )
	end
end
