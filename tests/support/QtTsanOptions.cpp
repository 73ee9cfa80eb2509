// Linked into the thread-sanitizer program of the window's tests (test_gui_threads)
// only: its default options, with tests/tsan-qt.supp for what happens inside Qt itself,
// so that the program needs no environment of its own. TSAN_OPTIONS still overrides them.
extern "C" const char* __tsan_default_options();

extern "C" const char* __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1:suppressions=" TARNEX_TSAN_SUPPRESSIONS;
}
