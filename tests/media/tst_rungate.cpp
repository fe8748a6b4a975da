/*
 * Drives a RunGate through scripted Begin, End and Seeked calls, then asks Current and Fresh about
 * the serial of one late report. The table expects Current to accept only serials of the latest
 * begun run that has not been stopped. It expects Fresh to also reject serials below that run's
 * newest accepted seek. A seek of 0 is expected to be refused, and each row starts from a new
 * gate.
 */
#include "common/EngineTestMain.h"
#include "engine/RunGate.h"

// The gate alone, fed what a window does: runs begun and stopped, seeks accepted or refused,
// and then asked about reports that arrive late, in any order.
class TestRunGate : public QObject {
    Q_OBJECT

    // Steps, space apart: "b5" Begin(5), "e" End(), "s8" Seeked(8).
    static void Apply(RunGate& gate, const QString& steps) {
        for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
            // For "e" nothing follows the letter, so toInt gives 0, which End never sees; "s8"
            // gives 8.
            const int serial = step.mid(1).toInt();
            switch (step.at(0).toLatin1()) {
                case 'b':
                    gate.Begin(serial);
                    break;
                case 'e':
                    gate.End();
                    break;
                case 's':
                    gate.Seeked(serial);
                    break;
                default:
                    QFAIL(qPrintable("unknown step " + step));
            }
        }
    }

private slots:
    void reports_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("serial");  // of the report that arrives
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("fresh");
        // An empty script splits into no steps, so the gate is asked as freshly constructed.
        QTest::newRow("nothing begun") << "" << 0 << false << false;
        QTest::newRow("the run asked for") << "b5" << 5 << true << true;
        QTest::newRow("a run stopped, nothing after") << "b5 e" << 5 << false << false;
        QTest::newRow("a run stopped, a later serial of it") << "b5 s6 e" << 6 << false << false;
        QTest::newRow("a stopped run's report after the next began") << "b5 e b7" << 5 << false << false;
        QTest::newRow("a stopped run's seek after the next began") << "b5 s6 e b8" << 6 << false << false;
        QTest::newRow("the next run's report") << "b5 e b7" << 7 << true << true;
        QTest::newRow("a run replaced without a stop") << "b5 b7" << 5 << false << false;
        QTest::newRow("a position from before a seek") << "b5 s8" << 5 << true << false;
        // Seek 9 overtakes seek 8, so a report at 8 is still of this run but no longer fresh.
        QTest::newRow("a position from a seek overtaken") << "b5 s8 s9" << 8 << true << false;
        QTest::newRow("a position of the last seek") << "b5 s8" << 8 << true << true;
        QTest::newRow("a later serial than the last seek") << "b5 s8" << 10 << true << true;
        QTest::newRow("a refused seek changes nothing") << "b5 s0" << 5 << true << true;
        // Seek 8 arriving after seek 9 must not lower the bar: 8 stays below 9.
        QTest::newRow("an older seek does not undo a newer one") << "b5 s9 s8" << 8 << true << false;
        // Run 12 starts with no seek of its own, so seek 9 from run 5 sets no bar for it.
        QTest::newRow("the seek of a run before does not hold") << "b5 s9 e b12" << 12 << true << true;
    }
    void reports() {
        QFETCH(QString, steps);
        QFETCH(int, serial);
        QFETCH(bool, current);
        QFETCH(bool, fresh);
        RunGate gate;
        Apply(gate, steps);
        QCOMPARE(gate.Current(serial), current);
        QCOMPARE(gate.Fresh(serial), fresh);
    }
};

QX_ENGINE_TEST_MAIN(TestRunGate)
#include "tst_rungate.moc"
