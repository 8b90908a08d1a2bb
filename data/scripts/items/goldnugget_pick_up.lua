-- A gold nugget collected: its worth (none if below nothing) goes into the wallet of whoever picked it
-- up, held at the largest amount a wallet keeps, and the nugget is gone. Run by the nugget's script
-- component when it is picked up; the pick-up itself asks for a wallet and no room.

local most_money = 2147483647

function item_pickup( entity_item, entity_who_picked, item_name )
	local wallet = EntityGetFirstComponent( entity_who_picked, "WalletComponent" )
	local valuable = EntityGetFirstComponent( entity_item, "WalletValuableComponent" )
	if wallet == nil or valuable == nil then
		return
	end
	local worth = ComponentGetValueInt( valuable, "money_value" )
	if worth < 0 then
		-- A nugget is never a debt: an edited worth below nothing pays nothing.
		print( "gold nugget: a worth of " .. worth .. " pays nothing" )
		worth = 0
	end
	local money = ComponentGetValueInt( wallet, "money" ) + worth
	ComponentSetValue( wallet, "money", string.format( "%d", math.min( money, most_money ) ) )
	EntityKill( entity_item )
end
