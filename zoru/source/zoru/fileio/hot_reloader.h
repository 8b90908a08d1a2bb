#pragma once
// Hot reloading: data files edited on disk are picked up without a restart.
//
// A listener names the files it watches; a FileHotReloader, driven from its owner's per-frame update,
// compares each watched file's time-stamp text (FileSystem::GetFileTimeStamp, one-second resolution)
// once per interval and tells the listeners of a file whose stamp changed. While the packed archive
// stands first in the device list every stamp reads "?", so nothing is reloaded.
//
// A reloader does not own its listeners, and a listener must not outlive its registration: owners
// keep reloader and listener in one object. Reloaders have no lock; drive each from one thread.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zoru {
class FileSystem;
}

namespace kuvo {

class IHotloaderListener
{
public:
    virtual ~IHotloaderListener() = default;

    // Called with the name of a watched file whose stamp changed (also when it vanished or came back).
    virtual void OnFileChanged(const std::string& name);

    // The names as passed to the file system, in the order added, without duplicates.
    const std::vector<std::string>& GetWatchedFiles() const { return mWatchedFiles; }
    bool IsWatching(const std::string& name) const;
    // False when the name was watched already.
    bool AddWatchedFile(const std::string& name);
    // Stops watching every file; the reloader keeps the listener.
    void ClearWatchedFiles() { mWatchedFiles.clear(); }

private:
    std::vector<std::string> mWatchedFiles;
};

} // namespace kuvo

class FileHotReloader
{
public:
    // Stamps come from `file_system`; with none, from the platform's file system (or, before the
    // platform sets one, the file-system singleton).
    explicit FileHotReloader(zoru::FileSystem* file_system = nullptr);
    // Stamps from `stamp` instead: for files a caller opens outside the file system. Any text that
    // changes with the file will do; "" for a missing file.
    using StampSource = std::function<std::string(const std::string& name)>;
    explicit FileHotReloader(StampSource stamp);

    // Advances the clock by `dt` seconds; when more than the interval has passed, checks and restarts
    // the clock.
    void Update(float dt);
    // Compares every watched file's stamp now, in name order; listeners hear of each change once.
    void CheckForChanges();

    // Watches `name` for `listener` (null does nothing) and stores a stamp for each of the listener's
    // names that has none yet.
    void AddFileListener(const std::string& name, kuvo::IHotloaderListener* listener);
    // Registers `listener` (null does nothing) with the names it already watches, storing their stamps
    // now; a listener registered already is left as it is.
    void RefreshListenerFiles(kuvo::IHotloaderListener* listener);
    // Calls every listener that watches `name`, in registration order.
    void NotifyListeners(const std::string& name);

    // Seconds between checks, 1 by default.
    void SetInterval(float seconds) { mInterval = seconds; }
    float GetInterval() const { return mInterval; }

private:
    std::string CurrentStamp(const std::string& name) const;
    bool IsRegistered(const kuvo::IHotloaderListener* listener) const;

    float mElapsed = 0.0f;
    float mInterval = 1.0f;
    std::vector<kuvo::IHotloaderListener*> mListeners; // not owned
    std::map<std::string, std::string> mStamps;        // by name, byte order
    zoru::FileSystem* mFileSystem = nullptr;
    StampSource mStamp;
};
