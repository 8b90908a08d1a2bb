-- A storm pylon's second: it throws a spark of current at the nearest other pylon within 120 pixels and
-- joins itself to that pylon with its arc of lightning for 20 frames.
local pylon = GetUpdatedEntityID()
local x, y = EntityGetTransform( pylon )
local nearest = nil
local best = 120 * 120
for _, other in ipairs( EntityGetWithTag( "storm_pylon" ) or {} ) do
	if other ~= pylon then
		local ox, oy = EntityGetTransform( other )
		local d = ( ox - x ) * ( ox - x ) + ( oy - y ) * ( oy - y )
		if d < best then
			best = d
			nearest = other
		end
	end
end
if nearest == nil then
	return
end
local ox, oy = EntityGetTransform( nearest )
local spark = EntityLoad( "data/entities/projectiles/pylon_spark.xml", x, y - 8 )
GameShootProjectile( pylon, x, y - 8, ox, oy - 8, spark, false )
local arc = EntityGetFirstComponent( pylon, "ArcComponent" )
if arc ~= nil then
	ComponentSetValue( arc, "mArcTarget", tostring( nearest ) )
	ComponentSetValue( arc, "lifetime", "20" )
end
