#pragma once
// The phone's keyboard for the game's text fields. A phone shows its keyboard only for a text
// field of the page: while the game edits a field, the page lays one of its own over it
// (Module.twofloorsTextField), and what is typed there, an input method's unfinished
// composition too, comes back through twofloors_type, twofloors_compose and twofloors_press
// as the game's typed text and keys.
class GameHost;

namespace page_text_field {
/// The host the page's typing goes to (null: none, typing is dropped).
void Attach(GameHost* host);
/// After each frame: lets go of the keys pressed in the one before, and shows, moves or
/// hides the page's field where the game edits one.
void AfterFrame();
}  // namespace page_text_field
