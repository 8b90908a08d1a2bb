-- The shop east of the start as a new player finds it. Its goods, found by their prices as the yard is
-- made, come to rest; then each must still be priced, lie inside the shop's floor (the hit box of the
-- entity tagged "shop", as the price rule reads it) on the ground near where it was found, with its
-- price written on its label. The homing wand and the healing flask are among them. The player walks to
-- each from the west, picking up the gold dust on the way, and presses E by it: a good dearer than the
-- wallet (the wand at least) stays where it lies, priced, and the wallet keeps its gold; one it can pay
-- for is bought and its price leaves the wallet. Pictured at the shop.
dofile( "data/scripts/scenario/steer.lua" )

-- How near the shop's entity a good is looked for, how far it may move from where it was found as it
-- settles, how deep below it the ground may lie, and the frames without a move that count as at rest.
local kNearShop = 120
local kStandReach = 8
local kGroundBelow = 16
local kRestFrames = 30

local function cost_of( id )
	local cost = EntityGetFirstComponent( id, "ItemCostComponent" )
	return cost and ComponentGetValueInt( cost, "cost" )
end

local function label_of( id )
	for _, sprite in ipairs( EntityGetComponent( id, "SpriteComponent" ) or {} ) do
		if ComponentGetValueBool( sprite, "is_text_sprite" ) then
			return ComponentGetValue( sprite, "text" )
		end
	end
	return nil
end

local function name_of( id )
	local images = steer.images_of( id )
	if string.find( images, "wand_homing", 1, true ) then
		return "the homing wand"
	elseif string.find( images, "potion", 1, true ) then
		return "the flask"
	end
	return "the good " .. images
end

local function inside_shop( shop, x, y )
	local sx, sy = EntityGetTransform( shop )
	for _, box in ipairs( EntityGetComponent( shop, "HitboxComponent" ) or {} ) do
		local ox = sx + ComponentGetValueFloat( box, "offset.x" )
		local oy = sy + ComponentGetValueFloat( box, "offset.y" )
		if x >= ox + ComponentGetValueFloat( box, "aabb_min_x" ) and x < ox + ComponentGetValueFloat( box, "aabb_max_x" )
			and y >= oy + ComponentGetValueFloat( box, "aabb_min_y" ) and y < oy + ComponentGetValueFloat( box, "aabb_max_y" ) then
			return true
		end
	end
	return false
end

local function ground_under( x, y )
	for dy = 1, kGroundBelow do
		for dx = -3, 3 do
			if SteerCellAt( math.floor( x ) + dx, math.floor( y ) + dy ) ~= nil then
				return true
			end
		end
	end
	return false
end

-- The priced goods about the shop, each with where it was found, west first.
local function find_goods( shop )
	local sx, sy = EntityGetTransform( shop )
	local goods = {}
	for _, id in ipairs( steer.with_tag( "item", sx, sy ) ) do
		local x, y = EntityGetTransform( id )
		if math.abs( x - sx ) <= kNearShop and math.abs( y - sy ) <= kNearShop and cost_of( id ) ~= nil
			and EntityGetParent( id ) == 0 then
			table.insert( goods, { id = id, name = name_of( id ), cost = cost_of( id ), x = x, y = y } )
		end
	end
	table.sort( goods, function( a, b ) return a.x < b.x end )
	return goods
end

local function wait_for_rest( goods )
	local last = {}
	local still = 0
	steer.wait_until( "the shop's goods at rest", 900, function()
		local moved = false
		for i, good in ipairs( goods ) do
			local x, y = EntityGetTransform( good.id )
			if last[i] == nil or math.abs( last[i][1] - x ) > 0.25 or math.abs( last[i][2] - y ) > 0.25 then
				moved = true
			end
			last[i] = { x, y }
		end
		still = moved and 0 or still + 1
		return still >= kRestFrames
	end )
end

local function check_on_its_place( shop, good )
	local x, y = EntityGetTransform( good.id )
	local where = string.format( "%s (%d gold) at %.1f %.1f, found at %.1f %.1f", good.name, good.cost, x, y,
		good.x, good.y )
	if cost_of( good.id ) ~= good.cost then
		error( where .. " lost its price", 0 )
	end
	if label_of( good.id ) ~= tostring( good.cost ) then
		error( where .. " shows the price '" .. tostring( label_of( good.id ) ) .. "'", 0 )
	end
	if not inside_shop( shop, x, y ) then
		error( where .. " lies outside the shop's floor", 0 )
	end
	if math.abs( x - good.x ) > kStandReach then
		error( where .. " left its place", 0 )
	end
	if not ground_under( x, y ) then
		error( where .. " hangs in the air", 0 )
	end
	steer.log( where .. ": priced, labelled, on the ground in the shop" )
end

-- E pressed by the good: bought when the wallet holds its price, else left. Returns whether it was dear.
local function press_by( player, good )
	local x, y = EntityGetTransform( good.id )
	steer.walk_to( x, 3, 900 )
	steer.wait_until_settled( player, 10, 300 )
	local wallet = EntityGetFirstComponent( player, "WalletComponent" )
	local money = ComponentGetValueInt( wallet, "money" )
	if money >= good.cost then
		local presses = steer.pick_up( good.id )
		steer.wait( 5 )
		local left = ComponentGetValueInt( wallet, "money" )
		steer.log( string.format( "%s bought with press %d: %d gold, then %d", good.name, presses, money, left ) )
		if left ~= money - good.cost then
			error( string.format( "%s for %d taken with %d gold, leaving %d", good.name, good.cost, money, left ), 0 )
		end
		return false
	end
	for press = 1, 3 do
		steer.tap( "E" )
		steer.wait( 20 )
		if steer.carried( good.id ) or ComponentGetValueInt( wallet, "money" ) ~= money then
			error( string.format( "%s for %d taken with %d gold", good.name, good.cost, money ), 0 )
		end
	end
	if cost_of( good.id ) ~= good.cost then
		error( good.name .. " lost its price to the presses", 0 )
	end
	steer.log( string.format( "%s for %d left with %d gold after three presses", good.name, good.cost, money ) )
	return true
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local px, py = steer.player_pos()
	-- The yard, the shop with it, is made once its ground is loaded.
	local shop, goods
	steer.wait_until( "the shop with the homing wand and the flask for sale", 600, function()
		shop = steer.with_tag( "shop", px, py )[1]
		goods = shop and find_goods( shop ) or {}
		local names = {}
		for _, good in ipairs( goods ) do
			names[good.name] = true
		end
		return names["the homing wand"] and names["the flask"]
	end )
	wait_for_rest( goods )
	for _, good in ipairs( goods ) do
		check_on_its_place( shop, good )
	end
	local dear = 0
	for i, good in ipairs( goods ) do
		if i == 1 then
			steer.walk_to( good.x - 12, 4, 900 )
			steer.tap( "F2" )
		end
		dear = dear + ( press_by( player, good ) and 1 or 0 )
	end
	if dear == 0 then
		error( "every good was within the wallet's reach: none was tried short of its price", 0 )
	end
	steer.tap( "F2" )
	steer.wait( 5 )
end
