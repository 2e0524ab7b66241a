// Run-time defaults of the sanitizers, linked into every executable of a sanitizer or fuzz
// build, so that a test, the game or a fuzz target run by hand behaves as it does in the
// checks. The sanitizer run times call these functions at start-up; an environment
// variable of the same name (ASAN_OPTIONS, ...) still adds to them.
extern "C" {

// Leaks are reported at exit; an error of any kind ends the program with its stack.
const char* __asan_default_options() { return "detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// Leaks inside system libraries (the GL driver, the desktop bus) are theirs, not ours.
const char* __lsan_default_options() { return "suppressions=" TARMAC_LSAN_SUPPRESSIONS; }

// Libraries loaded at run time (the GL driver) stay loaded until the program ends: the leak
// report at exit could not name an unloaded library, and a leak without a name cannot be
// told from ours.
int dlclose(void*) { return 0; }
}
