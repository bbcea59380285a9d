// The JVM uses SIGSEGV for its own purposes (null checks, safepoints) and keeps memory that
// looks leaked at exit: under ASan the JVM tests leave those signals to it and skip the
// leak report.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:allow_user_segv_handler=1:detect_leaks=0";
}
