#pragma once
// The save folder in the browser: written into memory and copied to the browser's storage
// (IndexedDB) after every change, so a closed tab loses nothing; moved out as one file and
// back in by the page (a download; a file the player picks), every file it brings first
// checked with the game's own decoder (twofloors_check_save).
namespace tf {
class World;
}

namespace page_saves {
/// From now on every change of the save folder is copied to the browser's storage.
void PersistEveryChange();
/// Offers the world the page's way of moving the saves (a SaveTransfer service).
void OfferTransfer(tf::World& world);
}  // namespace page_saves
