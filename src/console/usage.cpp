/*
 * Builds the help screen from fixed text and writes it to standard output in a set order: the
 * command line, the first table, the second table, then the version row. When a pause is asked
 * for, the stream is flushed between the two tables and the prompt goes through the console. Each
 * row begins with its line feed instead of ending with one, so the last row is left open and
 * nothing here closes it.
 */
#include "console/usage.h"

#include "console/build_stamp.h"
#include "platform/path.h"
#include "runtime/format.h"

namespace jetlist::console {

namespace {

constexpr std::string_view kCommandLineFormat = "\n   %s (options) file1 ... file9 (options)...";

// These rows are written as they stand, not through format, so a percent sign in one would show as
// itself.
constexpr std::string_view kFirstHalf[] = {
    "\n    where file1 ... file9 may contain wild cards ",
    "\n    The /R option sends a reset to the printer before printing",
    "\n    The /F option causes the output to be sent to the file testPRN ",
    "\n    The /Hxx option starts the printing with line xx ",
    "\n    The /Txx option ends the printing with line xx ",
    "\n    The /Ixx option sets the initial page number to xx",
    "\n    The /N option stops the printing of line numbers",
    "\n    The /COLOR option selects the color cartridge when the",
    "\n         black cartridge is empty or gone",
    "\n    The /CPIxx option selects the number of characters per inch",
    "\n         where xx is 10, 12 , 16 , or 20",
    "\n         /cpip selects a proportional font about 14 cpi",
    "\n         /cpipq selects the proportional font with letter quality print",
    "\n         /cpipi selects the proportional font with italic mode print",
    "\n         /cpipq and /cpipi turns off the headers and the line numbers",
};

// The table a row stands in decides whether it shows before or after the pause. A new row needs
// its own leading line feed, since nothing else separates it from the row above.
constexpr std::string_view kSecondHalf[] = {
    "\n    The /S option puts the printer in 8 lpi mode",
    "\n    The /S option with /CPI20 puts the printer in 12 lpi mode",
    "\n         and reduces the font height to 6 point mode",
    "\n    The /L option puts the printer in landscape mode",
    "\n    The /D option adds an extra linefeed for double space mode",
    "\n    The /DU option prints the odd pages and then the even pages",
    "\n        The user will need reload the odd pages after the prompt",
    "\n    The /DUI option sets the printers duplex option",
    "\n    The /DARK option sets the printers bold option for darker print",
    "\n    The /PA option sets the paper size to A4 (210x297 mm)",
    "\n    The /PL option sets the paper size to legal (8.5x14 in)",
    "\n    The /Wx option sets the destination printer LPT 1,2, or 3",
    "\n         /W1 or /W2 or /W3 - the default is the default printer",
    "\n    The /C option adds a name or comment to the header on page 1",
    "\n      for example:  /C\"Pat Quillon\" or /c\"windows IS a virus!\"",
    "\n    The /B option issues new page after a user specified string is found",
    "\n      for example:  /b\"page break\" or /b\"new page\"",
    "\n    /En sets tab stops, /U0 /U1 /U2 8-bit, UTF-8 or Unicode text, - is stdin",
};

// Counts the dot and the three characters after it.
constexpr std::size_t kExtensionLength = 4;

}  // namespace

std::string program_name(std::string_view program_path) {
    std::string_view name = platform::split_path(program_path).name;
    // The size test comes first, so the index cannot wrap below zero, and a name that is all
    // extension is kept. "jetlist.exe" has 11 characters and a dot at index 7, so it becomes
    // "jetlist"; ".exe" stays whole, and so does "list.sh", whose index 3 holds a "t".
    if (name.size() > kExtensionLength && name[name.size() - kExtensionLength] == '.') {
        name.remove_suffix(kExtensionLength);
    }
    return std::string(name);
}

void show_usage(std::string_view program_path, runtime::TextStream& standard_output,
                Console& console, bool pause) {
    standard_output.write(runtime::format(kCommandLineFormat, {program_name(program_path)}));
    for (std::string_view text : kFirstHalf) standard_output.write(text);
    if (pause) {
        // What was written so far must be out before the wait. A failure stays on the stream.
        static_cast<void>(standard_output.flush());
        prompt_and_wait(console, kUsagePause);
    }
    for (std::string_view text : kSecondHalf) standard_output.write(text);
    // The values fill the format's places in order: version, date, time, as in "version 1.05
    // compiled on Dec 06 2008 at 22:51:56".
    standard_output.write(
        runtime::format(kVersionFormat, {program_version(), build_date(), build_time()}));
}

}  // namespace jetlist::console
