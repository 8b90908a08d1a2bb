-- The electricity scenario's pool says when it is made.
print( "scenario pool made" )
