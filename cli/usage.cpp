/*
 * Builds the fixed texts printed for --help and --version; each call returns a new string and
 * nothing is kept between calls.
 */
#include "cli/usage.h"

#ifndef KORVA_VERSION
// A build that defines no version still compiles, and --version then prints "korva unknown".
#define KORVA_VERSION "unknown"
#endif

namespace korva::cli {

std::string HelpText() {
  // A raw string literal: the quotes and line breaks inside are printed as written, and the text
  // ends with a newline before the closing delimiter. The 130 and 143 statuses are what
  // StopExitStatus gives, 128 plus the number of SIGINT or SIGTERM.
  return R"(Usage: korva repair [OPTION]... FILE...
       korva report FILE
Repair damaged FIT activity files, or show what a FIT file contains.

'korva repair' writes the recovered data of each FILE to a new file beside it,
named with "_fixed" before the extension (run.fit -> run_fixed.fit), then
prints the repair log, what was recovered and skipped, and the content report
of the repaired file. It uses deep recovery unless --standard is given.
'korva report' prints the content report of FILE without repairing it
("-" reads standard input).

Options for repair:
  -o, --output=OUT   write the repaired file to OUT (only with one FILE);
                     "-" writes it to standard output, and every text
                     goes to standard error then
  -f, --force        replace an output file that already exists (only a
                     regular file: never a directory, FIFO, device or link)
      --lang=LANG    language of the repair messages: a locale code such as
                     de, de_DE or zh_TW, or a language id such as 1031 or
                     0x0407 (default: from LC_ALL, LC_MESSAGES or LANG)
  -q, --quiet        print only errors and the summary
      --json         print one JSON document describing the whole run
      --no-report    do not print the content report
      --standard     the standard repair: the compatible, pattern-only repair
                     that the engine does when asked for nothing else
      --deep         deep recovery, the default: follow the file's own record
                     framing and resume after damaged stretches, keeping every
                     intact message (cannot be given with --standard)

  -h, --help         show this help and exit
      --version      show the version and exit

No output may be one of the input files. Ctrl-C (or SIGTERM) stops the
running repair and begins no further file: the file counts as stopped, never
as repaired, and an existing output is left as it was. A second Ctrl-C ends
korva at once.

Exit status:
  0    every file was repaired (at least one FIT message recovered)
  1    a file could not be repaired, recovered nothing or was skipped
  2    the command line was not understood, or an output is one of the inputs
  130  stopped by Ctrl-C (143 by SIGTERM)
)";
}

std::string VersionText() {
  // Adjacent string literals are joined at compile time, so KORVA_VERSION must expand to a string
  // literal; a version V gives "korva V" followed by a newline.
  return "korva " KORVA_VERSION "\n";
}

}  // namespace korva::cli
