#pragma once

#include <QString>
#include <functional>

// Runs a hostile input in a child process of the test itself: a hang or a blow-up then fails one
// row instead of taking the machine, and the row learns how long the child's interface thread was
// held and how much memory it took.
namespace Hostile {

struct Outcome {
    bool finished = false;     // exited on its own within the wait
    int exitCode = -1;         // 0 when the case's own checks held
    qint64 peakMiB = 0;        // the child's peak resident memory
    qint64 longestHoldMs = 0;  // the longest time the child's interface thread did not turn
    QString output;            // what the child printed, for the failure message
};

// A case gets its argument and returns whether its own checks held. It runs inside the child's
// event loop; waiting inside it (QTest::qWaitFor) lets the watch see the thread turn.
using Case = std::function<bool(const QString& arg)>;

// Registers a case by name; call at file scope: static const bool r = Hostile::Register(...).
bool Register(const QString& name, Case run);

// Runs case `name` with `arg` in a child and waits up to `waitMs` for it. The child's address
// space is capped (not in sanitizer builds, whose shadow memory needs it) so a runaway case
// fails quickly rather than swapping.
Outcome Run(const QString& name, const QString& arg, int waitMs = 60000);

// Inside a case: forgets the holds so far. What a case sets up that the program has long had
// when input arrives (a window shown and painted once) is not the input's work.
void WatchFromHere();

// The most the interface thread may be held before a row fails. It catches a hang or work that
// grows with the input, not speed: the figures themselves are bench's. Sanitizer builds run
// several times slower, so they get more.
qint64 HoldLimitMs();

// Whether this is a sanitizer build: its shadow memory makes resident figures several times
// larger, so memory bounds are checked only outside it.
bool Sanitized();

// First thing in main(): runs the case the arguments ask for and returns its exit code, or
// returns -1 when this process is not such a child.
int RunChildIfAsked(int argc, char** argv);

}  // namespace Hostile
