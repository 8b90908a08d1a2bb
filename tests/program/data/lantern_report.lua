-- The outpost scenario's lantern: where it is (in tenths of a pixel) and how far it is turned (in
-- thousandths of a radian), every time it runs.
local x, y, angle = EntityGetTransform( GetUpdatedEntityID() )
print( string.format( "lantern at frame %d x %d y %d turn %d", GameGetFrameNum(), math.floor( x * 10 + 0.5 ),
	math.floor( y * 10 + 0.5 ), math.floor( angle * 1000 + 0.5 ) ) )
