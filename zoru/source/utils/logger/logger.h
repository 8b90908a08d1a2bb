#pragma once
// The game's three text loggers. Values inserted with << gather on the inserting thread until a "\n"
// ends the line; the whole line then goes to standard output and is appended to "logger.txt" in the
// working directory at once, one line at a time, so lines of several threads never mix. Callers end
// their messages with "\n" themselves.
//
// A line that comes again straight after itself is written kRepeatsWritten times in full; later
// repeats are only counted, and the count is written (as one line) before the next different line, or
// at every kRepeatsCountedPerNote-th repeat: a line logged every frame costs a few hundred lines, not a
// log.

#include <mutex>
#include <sstream>
#include <string>

class Logger
{
public:
    // Lines of one line's repeats that are written in full (a burst of a few hundred, as a volley of
    // shots logs, stays readable line by line), and repeats counted per count line.
    static constexpr int kRepeatsWritten = 256;
    static constexpr int kRepeatsCountedPerNote = 100000;

    // Mode -2 is the error logger. Every mode counts repeats as above (a repeated error is counted,
    // never dropped unseen).
    // Constant-initialised, so a logger works even from other objects' static initialisation.
    explicit constexpr Logger(int mode) : mMode(mode) {}

    Logger& operator<<(const std::string& piece);

    template <typename T> Logger& operator<<(const T& value)
    {
        std::stringstream text; // fresh per value: no format setting carries over
        text << value;
        return *this << text.str();
    }

    // How many lines the error logger has taken since the program began (repeats counted too): a tool
    // mode compares it before and after its work to tell whether it logged an error.
    static long GetErrorLineCount();

    // Where the lines are appended; tests point it elsewhere. The run's header, if not yet written, and
    // the repeats counted so far are written to the old file first.
    static void SetFileName(const std::string& file_name);
    static std::string GetFileName();

    // Begins the run's "logger.txt" with the header line and the dash line, once per run, in the folder
    // the process started in. The program's entry calls it first thing, as only it knows the command
    // line; otherwise the first piece logged, or a change of file, does. The file starts afresh, or, with
    // keep_old_lines, the header follows the lines of the runs before: a report run in a play folder
    // must not wipe the log of the game played there.
    static void WriteHeaderOnce(bool keep_old_lines = false);
    // Writes the header now, whether or not it was before.
    static void BeginFile(bool keep_old_lines);

private:
    void WriteLine(const std::string& line);
    void EndRepeats();
    void WriteRepeatCount();

    int mMode;
    std::string mLastLine;
    int mRepeats = 0;  // of mLastLine, since it was last written
    std::mutex mMutex; // worker threads log too
};

// The header line (title, build date, start time) and the line of 43 dashes.
std::string MakeLogHeader();

// The current local time as YYYYMMDD-HHMMSS.
std::string GetLogHeaderTimeStamp();

extern constinit Logger logger;
extern constinit Logger logger_error;
extern constinit Logger logger_warning;
