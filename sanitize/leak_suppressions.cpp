// Linked into the programs of a sanitizer build only. fontconfig loses a block of the
// configuration it parses once a process (fontconfig 2.14), which is no leak of ours: the
// leak checker is told to leave it out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
