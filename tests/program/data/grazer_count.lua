-- The grazer-death scenario's count of the living grazers.
local grazers = 0
for _, animal in ipairs(EntityGetWithTag("animal") or {}) do
    if EntityGetName(animal) == "grazer" then
        grazers = grazers + 1
    end
end
print(string.format("scenario grazers %d", grazers))
