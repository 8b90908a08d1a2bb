#pragma once
// MD5 message digests (RFC 1321) as 32 lower-case hexadecimal digits, two per digest byte in the
// order RFC 1321 defines. The entity framework stamps saved entity data and names schema files with
// them. MD5 serves here as a fingerprint only; it is no protection against deliberate collisions.

#include <cstdint>
#include <string>

// Digest of the string's bytes, all of them: no terminating NUL, embedded NULs included.
std::string md5(const std::string& text);

// Digest of the `length` bytes at `data`; they need not end with NUL.
std::string md5(const void* data, uint32_t length);

// Same as md5(text): the name under which the base library's clients ask for it.
std::string MD5HexString(const std::string& text);
