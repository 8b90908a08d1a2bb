-- A card says which action it holds, where it lies when it first lies in the world and the frame (the
-- chest scenario's dropped cards among those the hills place).
local card = GetUpdatedEntityID()
local action = EntityGetFirstComponent( card, "ItemActionComponent" )
local x, y = EntityGetTransform( card )
if action ~= nil then
	print( "scenario card " .. ComponentGetValue( action, "action_id" ) .. " at " .. math.floor( x ) .. " frame " .. GameGetFrameNum() )
end
