-- A gold nugget collected: its worth goes into the wallet of whoever picked it up, held at the largest
-- amount a wallet keeps, and the nugget is gone. Run by the nugget's script component when it is
-- picked up; the pick-up itself asks for a wallet and no room.

local most_money = 2147483647

function item_pickup( entity_item, entity_who_picked, item_name )
	local wallet = EntityGetFirstComponent( entity_who_picked, "WalletComponent" )
	local valuable = EntityGetFirstComponent( entity_item, "WalletValuableComponent" )
	if wallet == nil or valuable == nil then
		return
	end
	local money = ComponentGetValueInt( wallet, "money" ) + ComponentGetValueInt( valuable, "money_value" )
	ComponentSetValue( wallet, "money", string.format( "%d", math.min( money, most_money ) ) )
	EntityKill( entity_item )
end
