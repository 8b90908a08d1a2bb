-- The oil fire scenario's report, run on the player every frame: whether it is on fire or electrocuted,
-- whether smoke rises from one of its effects, and where it is.
local me = GetUpdatedEntityID()
local x, y = EntityGetTransform( me )
local shown = ""
for _, kind in ipairs( { "ON_FIRE", "ELECTROCUTION" } ) do
	if GameGetGameEffect( me, kind ) ~= 0 then
		shown = shown .. " " .. kind
	end
end
for _, child in ipairs( EntityGetAllChildren( me ) or {} ) do
	local smoke = EntityGetFirstComponent( child, "ParticleEmitterComponent", "smoke" )
	if smoke ~= nil and smoke ~= 0 and ComponentGetValueBool( smoke, "is_emitting" ) then
		shown = shown .. " smoke"
	end
end
if shown ~= "" then
	print( "player effects" .. shown .. " at frame " .. GameGetFrameNum() .. " x " .. string.format( "%.1f", x ) )
end
