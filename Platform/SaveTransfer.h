#pragma once
// Moving the save folder out of the game and back in as one file, where the platform can
// (the browser build: a download, and a file the player picks). Game code finds it as a world
// service; a platform without it provides none, and the game offers no such buttons there.
namespace tf {

class SaveTransfer {
public:
    virtual ~SaveTransfer() = default;
    /// Offers the save folder's files as one file to keep. Main thread; returns at once.
    virtual void Export() = 0;
    /// Asks the player for such a file. Its saves replace the folder's only when every one of
    /// them is whole (the game's own check); the game then starts again on them. Returns at once.
    virtual void Import() = 0;
};

}  // namespace tf
