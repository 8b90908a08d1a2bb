-- The player scenario's crate says when it is made.
print("scenario crate made")
