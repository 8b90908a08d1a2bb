/*
 * Maps engine results to fixed texts and logs failures with the place of the call;
 * CheckAudioResult returns normally either way, so a caller that must react to a failure tests the
 * result itself.
 */
#include "audio/audio_result.h"

#include "utils/logger/logger.h"

const char* AudioResultString(AudioResult result)
{
    switch (result) {
    case AudioResult::Ok:
        return "No errors.";
    case AudioResult::FileNotFound:
        return "File not found.";
    case AudioResult::BadFile:
        return "The file is not a valid sound bank or sound.";
    case AudioResult::BadPath:
        return "The path leaves the audio folder.";
    case AudioResult::NotFound:
        return "The requested event or bus could not be found.";
    case AudioResult::InvalidHandle:
        return "An invalid event handle was used.";
    case AudioResult::InvalidParameter:
        return "An invalid parameter was passed.";
    case AudioResult::NoDevice:
        return "No audio output device could be opened.";
    case AudioResult::OutOfMemory:
        return "Not enough memory or resources.";
    case AudioResult::Count:
        break;
    }
    // Reached by Count and by any number cast to AudioResult that no case matches, so the result
    // is never null and can be streamed directly.
    return "Unknown error.";
}

void CheckAudioResult(AudioResult result, const char* file, int line)
{
    if (result == AudioResult::Ok) {
        return;
    }
    logger_error << "Audio error - " << file << "(" << line << ") - Code: " << static_cast<int32_t>(result)
                 << " - " << AudioResultString(result) << "\n";
}
