#pragma once
// When the page writes the data folder back to IndexedDB: the front-end asks after every frame in which the
// settings wrote settings.db or its write-ahead log (their store is the files' only writer, and counts its
// writes, so a frame that wrote nothing costs one comparison); a change of the player's progress (coins,
// levels, skins: a purchase or a won level) asks for it at once, anything else waits for the page's
// spacing (crossroads-page.js). Before a write the page checkpoints the log into the database
// (crossroads_checkpoint), so the write carries the changed database, not a log that keeps growing.
#include <cstdint>
#include <string>

namespace frontend {

class WebStorage {
public:
    WebStorage();
    // After a frame: asks the page for a write when the settings wrote their files.
    void AfterFrame();
    // The page is hidden or the game quits: a write now.
    void WriteNow();
    // Folds the write-ahead log into the database (the page calls it before a write).
    void Checkpoint();

private:
    static uint64_t Writes();
    static std::string Progress();
    uint64_t writes_ = 0;  // the settings' write count the page's copy has seen asked for
    std::string progress_;
};

}  // namespace frontend
