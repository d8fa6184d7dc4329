// fontconfig keeps its configuration and caches for the life of the process (nothing calls
// FcFini, since SDL and others may share them); in sanitizer builds LeakSanitizer would
// report that as a leak of ours. LeakSanitizer looks this function up by name.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
