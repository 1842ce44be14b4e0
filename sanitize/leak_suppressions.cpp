// Linked into the programs of a sanitizer build only. fontconfig loses a block of the
// configuration it parses once a process (fontconfig 2.14), which is no leak of ours: the
// leak checker is told to leave it out, and to say nothing of having done so, so that what a
// program writes to standard error is what it writes in a build without sanitizers.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
