-- The damage scenario's dummy: one line per hit and one at its death.
function damage_received(damage, message, entity_thats_responsible, is_fatal)
    print("dummy damage " .. string.format("%.2f", damage) .. " " .. message)
end

function death(damage_type_bit_field, message, entity_thats_responsible, drop_items)
    print("dummy death " .. message)
end
