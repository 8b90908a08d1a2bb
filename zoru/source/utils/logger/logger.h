#pragma once
// The game's three text loggers. Every value inserted with << is one piece: it goes to standard
// output and is appended to "logger.txt" in the working directory at once, so the file is
// complete at every moment. Callers end their messages with "\n" themselves.

#include <mutex>
#include <sstream>
#include <string>

class Logger
{
public:
    // Mode -2 is the error logger: it starts "logger.txt" afresh with a header and drops a piece
    // identical to the one it wrote last. Every other mode logs plainly.
    // Constant-initialised, so a logger works even from other objects' static initialisation.
    explicit constexpr Logger(int mode) : mMode(mode) {}

    Logger& operator<<(const std::string& piece);

    template <typename T> Logger& operator<<(const T& value)
    {
        std::stringstream text; // fresh per value: no format setting carries over
        text << value;
        return *this << text.str();
    }

    // Where the pieces are appended; tests point it elsewhere.
    static void SetFileName(const std::string& file_name);
    static std::string GetFileName();

    // Starts "logger.txt" afresh with the header line and the dash line, once per run. Runs during
    // static initialisation, or earlier if a piece is logged first.
    static void WriteHeaderOnce();

private:
    int mMode;
    std::string mLastMessage;
    std::mutex mMutex; // worker threads log too
};

// The header line (title, build date, start time) and the line of 43 dashes.
std::string MakeLogHeader();

// The current local time as YYYYMMDD-HHMMSS.
std::string GetLogHeaderTimeStamp();

extern constinit Logger logger;
extern constinit Logger logger_error;
extern constinit Logger logger_warning;
