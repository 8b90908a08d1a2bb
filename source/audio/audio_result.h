#pragma once
// Result codes of the audio engine and their texts. Every engine call that can fail returns one; the
// callers pass it to CheckAudioResult, which logs failures and never changes control flow.

#include <cstdint>

enum class AudioResult : int32_t {
    Ok = 0,
    FileNotFound,
    BadFile,
    BadPath,
    NotFound,
    InvalidHandle,
    InvalidParameter,
    NoDevice,
    OutOfMemory,
    Count
};

// The text of a result; "Unknown error." for a value outside the table.
const char* AudioResultString(AudioResult result);

// Writes "Audio error - <file>(<line>) - Code: <n> - <text>" to the error log when the result is not Ok.
void CheckAudioResult(AudioResult result, const char* file, int line);

#define AUDIO_CHECK(result) CheckAudioResult((result), __FILE__, __LINE__)
