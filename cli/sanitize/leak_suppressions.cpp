// Built into zorve only with the sanitizers. fontconfig, which librsvg uses to draw the texts
// of rendered pages, keeps its caches until the process ends; LeakSanitizer would report
// them as leaks of every `zorve render` run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
