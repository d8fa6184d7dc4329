// Linked into everything that uses the SDL renderer (PlatformSdl's interface sources; see the
// top CMakeLists.txt).
//
// fontconfig keeps its configuration and caches for the life of the process, and nothing calls
// FcFini, since SDL_ttf and others may share them. One 256-byte block of that state has no
// pointer left to it after FcInit and a font match, so LeakSanitizer reports it as a leak of
// ours: a program that only calls FcInit, FcFontMatch and frees the patterns it owns shows the
// same two blocks (288 bytes), and they go with FcFini. Only that library's blocks are
// suppressed. LeakSanitizer looks this function up by name.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
