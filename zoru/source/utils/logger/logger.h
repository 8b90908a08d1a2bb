#pragma once
// The game's three text loggers. Values inserted with << gather on the inserting thread until a "\n"
// ends the line; the whole line then goes to standard output and is appended to "logger.txt" in the
// working directory at once, one line at a time, so lines of several threads never mix. A piece
// without a line end waits for a later piece of the same thread and logger to end its line. Callers end
// their messages with "\n" themselves.
//
// The error logger (mode -2) drops a piece identical to the piece it took just before (of any thread),
// so a one-piece message repeated every frame is written once; a message made of several pieces is
// compared piece by piece. The other loggers drop nothing.
//
// The run's "logger.txt" begins with a header line and a line of dashes, written during static
// initialisation (or by the first piece, should one come earlier).

#include <mutex>
#include <sstream>
#include <string>

class Logger
{
public:
    // Mode -2 is the error logger; every other mode behaves alike.
    // Constant-initialised, so a logger works even from other objects' static initialisation.
    explicit constexpr Logger(int mode) : mMode(mode) {}

    Logger& operator<<(const std::string& piece);

    template <typename T> Logger& operator<<(const T& value)
    {
        std::stringstream text; // fresh per value: no format setting carries over
        text << value;
        return *this << text.str();
    }

    // How many lines the error logger has written since the program began: a tool mode compares it
    // before and after its work to tell whether it logged an error.
    static long GetErrorLineCount();

    // Where the lines are appended; tests point it elsewhere. The run's header, if not yet written, is
    // written to the old file first.
    static void SetFileName(const std::string& file_name);
    static std::string GetFileName();

    // Begins the run's "logger.txt" with the header line and the dash line, once per run, in the folder
    // the process started in. Static initialisation calls it. Every run, tool modes included, starts the
    // file afresh.
    static void WriteHeaderOnce();
    // Starts the file afresh with the header now, whether or not it was before.
    static void BeginFile();

private:
    void WriteLine(const std::string& line);

    int mMode;
    std::string mLastPiece; // the last piece taken, of any thread
    std::mutex mMutex;      // worker threads log too
};

// The header line (title, build date, start time) and the line of 43 dashes.
std::string MakeLogHeader();

// The current local time as YYYYMMDD-HHMMSS.
std::string GetLogHeaderTimeStamp();

extern constinit Logger logger;
extern constinit Logger logger_error;
extern constinit Logger logger_warning;
