-- The first minutes' report, twice a second: where the player stands and its hit points, and the props
-- and creatures near it, the yard's grazers and the night's moths among them (those that can be hurt
-- with their hit points), for the run's checks.
local players = EntityGetWithTag( "player_unit" ) or {}
local player = players[1]
if player == nil then
	return
end
local frame = GameGetFrameNum()
local function hp_of( id )
	local model = EntityGetFirstComponent( id, "DamageModelComponent" )
	return model and ( " hp " .. ComponentGetValue( model, "hp" ) ) or ""
end
local px, py = EntityGetTransform( player )
print( string.format( "minutes %d player %.1f %.1f%s", frame, px, py, hp_of( player ) ) )
for _, tag in ipairs( { "prop", "enemy", "animal" } ) do
	for _, id in ipairs( EntityGetWithTag( tag ) or {} ) do
		local x, y = EntityGetTransform( id )
		if math.abs( x - px ) < 320 then
			print( string.format( "minutes %d %s %d %.1f %.1f%s", frame, EntityGetName( id ), id, x, y, hp_of( id ) ) )
		end
	end
end
-- The flasks carry no tag nor name to look them up by: the first entities of the world are walked
-- instead.
for id = 1, 400 do
	if EntityGetIsAlive( id ) and EntityGetFirstComponent( id, "PotionComponent" ) then
		local x, y = EntityGetTransform( id )
		print( string.format( "minutes %d flask %d %.1f %.1f", frame, id, x, y ) )
	end
end
