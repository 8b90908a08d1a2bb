-- Where every flask lies, once a second: the start's flasks are among the world's first entities.
local frame = GameGetFrameNum()
for id = 1, 400 do
	if EntityGetIsAlive( id ) and EntityGetFirstComponent( id, "PotionComponent" ) then
		local x, y = EntityGetTransform( id )
		print( string.format( "flask at %d %.1f %.1f id %d", frame, x, y, id ) )
	end
end
