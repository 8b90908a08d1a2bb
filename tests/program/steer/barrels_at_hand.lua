-- The barrels at hand: a player set down beside the yard's two barrels shoots the nearer one with the
-- bolt wand until it goes off, which sets off the other; once both are gone and the blasts have passed,
-- a picture, in which a player they set alight shows the on-fire icon.
dofile( "data/scripts/scenario/steer.lua" )

local function barrels()
	return steer.all_looking( "prop", "explosive_barrel" )
end

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	local barrel = steer.nearest_looking( "prop", "explosive_barrel", x, y )
	if barrel == nil then
		error( "no barrel by the player", 0 )
	end
	steer.aim_at_entity( barrel )
	steer.wait( 10 )
	steer.mouse_down( "left" )
	steer.wait_until( "the barrel shot at to go off", 300, function() return not steer.alive( barrel ) end )
	steer.mouse_up( "left" )
	steer.aim( nil )
	steer.wait_until( "both barrels to go off", 300, function() return #barrels() == 0 end )
	steer.wait( 140 )
	-- A player the blasts set alight sees it in the status column: its on-fire effect carries the icon.
	local model = EntityGetFirstComponent( player, "DamageModelComponent" )
	if model ~= nil and ComponentGetValueBool( model, "is_on_fire" ) then
		local icon = nil
		for _, child in ipairs( EntityGetAllChildren( player ) or {} ) do
			local component = EntityGetFirstComponent( child, "UIIconComponent" )
			if component ~= nil then
				icon = ComponentGetValue( component, "icon_sprite_file" )
			end
		end
		if icon == nil or not string.find( icon, "on_fire", 1, true ) then
			error( "the burning player shows no on-fire icon", 0 )
		end
		steer.log( "burning, with the icon " .. icon )
	end
	steer.tap( "F2" )
	steer.wait( 10 )
end
