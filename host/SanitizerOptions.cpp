// Options for the sanitizer build of `salon` (build-asan/salon).
//
// The GL driver is loaded at run time and keeps thread-local data in blocks the
// C library allocates through the sanitizer's malloc. This compiler's
// LeakSanitizer reads a size header in front of such a block that the C
// library no longer writes, takes garbage for a range to scan and crashes at
// exit ("Tracer caught signal 11"). Not following __tls_get_addr avoids that;
// our own thread-local data is static and still scanned. The test preset sets
// the same option for the test programs.
//
// In a window, SDL starts the D-Bus client library, which keeps one buffer it
// never frees; that block, in a system library loaded at run time, is the
// only leak suppressed. (The GL driver's blocks are no leaks once the host
// keeps the libraries loaded to the end: host/LeakCheck.cpp.)

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif
