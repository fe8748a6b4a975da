#pragma once

#include <QString>
#include <QStringList>

// What the command line asks before anything starts: --help and --version are answered, and an
// unknown option refused, with no display, store or window opened. The toolkit's own options
// (-platform, -style, -reverse...) pass through to the application object.
class CommandLine {
public:
    // The exit status of a command line that is only answered, or Go to start the program.
    static constexpr int Go = -1;
    // The shell's usage-error status, as getopt programs give it.
    static constexpr int Usage = 2;

    struct Reply {
        int status = Go;
        QString out;  // for standard output
        QString err;  // for standard error
    };

    // Needs a QCoreApplication; arguments()[0] is the program.
    static Reply Parse(const QStringList& arguments);
    // Parses argv under a short-lived QCoreApplication and prints the answer; Go when the program
    // should start. argv is left as it was for the real application object.
    static int Answer(int argc, char** argv);
};
