#pragma once
// The standard descriptors, put in place before the game opens any file.

/// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. A descriptor left closed
/// would be handed to the next file the game opens (a recording, a save), and the log would
/// then be written into that file.
void OpenClosedStandardStreams();
