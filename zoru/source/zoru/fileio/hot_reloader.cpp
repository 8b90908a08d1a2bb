/*
 * Finds changed files by polling, comparing stored stamp texts with fresh ones. A listener holds
 * its own list of names, and registering it brings those names into one stamp map shared by the
 * reloader's listeners. Update paces CheckForChanges, which walks that map and passes a changed
 * name to NotifyListeners, where the listeners' own lists decide who is called.
 */
#include "zoru/fileio/hot_reloader.h"

#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <utility>

namespace kuvo {

void IHotloaderListener::OnFileChanged(const std::string&) {}

bool IHotloaderListener::IsWatching(const std::string& name) const
{
    return std::find(mWatchedFiles.begin(), mWatchedFiles.end(), name) != mWatchedFiles.end();
}

bool IHotloaderListener::AddWatchedFile(const std::string& name)
{
    if (IsWatching(name)) {
        return false;
    }
    mWatchedFiles.push_back(name);
    return true;
}

} // namespace kuvo

FileHotReloader::FileHotReloader(zoru::FileSystem* file_system) : mFileSystem(file_system) {}

FileHotReloader::FileHotReloader(StampSource stamp) : mStamp(std::move(stamp)) {}

void FileHotReloader::Update(float dt)
{
    mElapsed += dt;
    // The test is strict and the surplus is dropped: with an interval of 1 and steps of 0.25, the
    // fourth step reaches 1.0 and does nothing, the fifth checks at 1.25 and restarts from 0.
    if (mElapsed > mInterval) {
        CheckForChanges();
        mElapsed = 0.0f;
    }
}

void FileHotReloader::CheckForChanges()
{
    // A listener may add files while it reloads; map insertions keep this walk valid.
    for (auto& [name, stamp] : mStamps) {
        std::string current = CurrentStamp(name);
        if (current != stamp) {
            NotifyListeners(name);
            // Stores the stamp read before the listeners ran, so a stamp that changes again while
            // they reload is still noticed at the next check.
            stamp = std::move(current);
        }
    }
}

void FileHotReloader::AddFileListener(const std::string& name, kuvo::IHotloaderListener* listener)
{
    if (listener == nullptr) {
        return;
    }
    if (!IsRegistered(listener)) {
        mListeners.push_back(listener);
    }
    if (!listener->AddWatchedFile(name)) {
        return;
    }
    for (const std::string& watched : listener->GetWatchedFiles()) {
        // Keeps a stamp that is already there; replacing it could swallow a change other listeners
        // have not heard of yet.
        if (mStamps.find(watched) == mStamps.end()) {
            mStamps[watched] = CurrentStamp(watched);
        }
    }
}

void FileHotReloader::RefreshListenerFiles(kuvo::IHotloaderListener* listener)
{
    if (listener == nullptr || IsRegistered(listener)) {
        return;
    }
    mListeners.push_back(listener);
    for (const std::string& watched : listener->GetWatchedFiles()) {
        mStamps[watched] = CurrentStamp(watched);
    }
}

void FileHotReloader::NotifyListeners(const std::string& name)
{
    // By index: a listener may register another one while it reloads.
    for (std::size_t i = 0; i < mListeners.size(); ++i) {
        kuvo::IHotloaderListener* listener = mListeners[i];
        if (listener != nullptr && listener->IsWatching(name)) {
            listener->OnFileChanged(name);
        }
    }
}

std::string FileHotReloader::CurrentStamp(const std::string& name) const
{
    if (mStamp) {
        return mStamp(name);
    }
    // Looked up on each call, so a reloader built before the platform's file system is set moves
    // to it later.
    zoru::FileSystem* file_system = mFileSystem;
    if (file_system == nullptr) {
        file_system = zoru::GetPlatformFileSystem();
    }
    if (file_system == nullptr) {
        file_system = zoru::GetFileSystemSingleton();
    }
    return file_system->GetFileTimeStamp(name);
}

bool FileHotReloader::IsRegistered(const kuvo::IHotloaderListener* listener) const
{
    return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
}
