#include <QFile>

#include "common/Hostile.h"
#include "common/HostilePictures.h"
#include "common/StandInPublisher.h"
#include "common/TestMain.h"
#include "core/Server.h"

namespace {
const bool registered = HostilePictures::Register();

void Verify(const Hostile::Outcome& o, qint64 peakBoundMiB) {
    qInfo("held %lld ms, peak %lld MiB", o.longestHoldMs, o.peakMiB);
    QVERIFY2(o.finished, qPrintable(o.output));
    QVERIFY2(o.exitCode == 0, qPrintable(o.output));
    QVERIFY2(o.longestHoldMs < Hostile::HoldLimitMs(), qPrintable(o.output));
    if (!Hostile::Sanitized())
        QVERIFY2(o.peakMiB < peakBoundMiB, qPrintable(o.output));
}
}  // namespace

// Pictures from outside, wherever they are shown: sizes are checked before decoding, decoding
// runs off the interface thread, and an article holds a bounded amount of them.
class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void hostilePictures_data() {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<int>("peakMiB");
        // A 50 KB PNG that is truly 20000 x 20000 (1.6 GB decoded, 3.2 GB with its backdrop).
        QTest::newRow("audio, huge declared size") << "audio huge hidden" << 150;
        // The header says 1 x 1, the decoder draws 12000 x 12000.
        QTest::newRow("audio, header lies") << "audio lying hidden" << 150;
        QTest::newRow("cover, header lies") << "cover lying hidden" << 150;
        QTest::newRow("question, header lies") << "question lying hidden" << 150;
        QTest::newRow("article, header lies") << "article lying hidden" << 150;
        // Within the caps: shown, decoded at the screen's size and blurred small off the
        // interface thread (decoded whole and blurred whole it takes some 250 MB).
        QTest::newRow("audio, truncated photograph") << "audio truncated shown" << 150;
        // Forty allowed 4096 x 4096 pictures (2.7 GB at full size): each decoded at the width
        // shown, and all within the page's budget.
        QTest::newRow("article, many large pictures") << "article large shown 40 1000" << 500;
        // Shown wide, they pass the budget: the rest are notes.
        QTest::newRow("article, many large pictures, wide") << "article large some 40 3000" << 600;
    }
    void hostilePictures() {
        QFETCH(QString, arg);
        QFETCH(int, peakMiB);
        Verify(Hostile::Run(HostilePictures::kShow, arg, 180000), peakMiB);
    }

    // A picture answer larger than any picture shown is dropped as it arrives and never stored;
    // the version answer is a few bytes.
    void hostileAnswers_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("pad");
        QTest::newRow("picture, announced length") << "img" << int(20 * Server::kPictureCap);
        QTest::newRow("picture, without end") << "img" << -1;
        QTest::newRow("version, without end") << "version" << -1;
    }
    void hostileAnswers() {
        QFETCH(QString, kind);
        QFETCH(int, pad);
        StandInPublisher pub;
        QVERIFY2(pub.Ok(), qPrintable(pub.Error()));
        QVERIFY(pub.AddFault({{"host", "app"}, {"kind", kind}, {"pad", pad}}));
        QTemporaryDir folder;
        Verify(Hostile::Run(HostilePictures::kFetch,
                            QString("%1 %2 %3 %4").arg(pub.AppPort()).arg(pub.CaPath(), folder.path(), kind),
                            90000),
               200);
        QVERIFY(!QFile::exists(folder.filePath(HostilePictures::kFetchedName)));
    }
};

QX_TEST_MAIN(TestPictures)
#include "tst_pictures.moc"
