-- A first start in which nothing is pressed until the controls come (first_start.lua, copied beside
-- this script, plays it).
first_start_presses = false
dofile( "data/scripts/scenario/first_start.lua" )
