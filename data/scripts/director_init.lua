-- The director's own state: event scripts may start a coroutine with `async` and pause it with
-- `wait( frames )`; the director wakes the waiting ones once a frame.

local waiting = {}
local frame_count = 0

-- Starts the function as a coroutine that may wait.
function async( fn )
	local thread = coroutine.create( fn )
	local ok, message = coroutine.resume( thread )
	if not ok then
		print_error( "director event: " .. tostring( message ) )
	end
end

-- Pauses the running coroutine for the number of frames.
function wait( frames )
	local thread = coroutine.running()
	if thread == nil then
		return
	end
	waiting[thread] = frame_count + frames
	coroutine.yield()
end

-- Called by the director every frame with 1: resumes every coroutine whose time has come.
function wake_up_waiting_threads( frames )
	frame_count = frame_count + frames
	local due = {}
	for thread, at in pairs( waiting ) do
		if at <= frame_count then
			due[#due + 1] = thread
		end
	end
	for _, thread in ipairs( due ) do
		waiting[thread] = nil
		local ok, message = coroutine.resume( thread )
		if not ok then
			print_error( "director event: " .. tostring( message ) )
		end
	end
end
