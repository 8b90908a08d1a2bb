function a.b:c( x )
local function hidden() end
function q"("( y )
return [[long
string]]
