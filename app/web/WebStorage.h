#pragma once
// When the page writes the data folder back to IndexedDB: the front-end asks after every frame whose
// settings commit changed settings.db or its write-ahead log; a change of the player's progress (coins,
// levels, skins: a purchase or a won level) asks for it at once, anything else waits for the page's
// spacing (crossroads-page.js). Before a write the page checkpoints the log into the database
// (crossroads_checkpoint), so the write carries the changed database, not a log that keeps growing.
#include <string>

namespace frontend {

class WebStorage {
public:
    explicit WebStorage(std::string dataDir);
    // After a frame: asks the page for a write when the settings files changed.
    void AfterFrame();
    // The page is hidden or the game quits: a write now.
    void WriteNow();
    // Folds the write-ahead log into the database (the page calls it before a write).
    void Checkpoint();

private:
    std::string Stamp() const;
    static std::string Progress();
    std::string dataDir_, stamp_, progress_;
};

}  // namespace frontend
