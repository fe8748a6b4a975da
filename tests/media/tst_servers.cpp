/*
 * Checks Downloader's pure helpers and MediaFile's header and append routines against fixed
 * numbers. A bit mask becomes a shuffled server list, and the list with an attempt count picks a
 * host and a wait. A file's first byte gives its format, header length and whether the header is
 * complete. Append is run under a file-size limit to see a partial write reported as failure, with
 * the bytes that did go in.
 */
#include <sys/resource.h>

#include <QSet>
#include <QTemporaryDir>
#include <csignal>

#include "common/EngineTestMain.h"
#include "engine/Downloader.h"
#include "engine/MediaFile.h"

class TestServers : public QObject {
    Q_OBJECT
private slots:
    void listHoldsTheMaskServersShuffled_data() {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QList<int>>("servers");
        QTest::newRow("0 counts as 1") << 0 << QList<int>{0};
        QTest::newRow("0b101") << 0b101 << QList<int>{0, 2};
        QTest::newRow("all ten") << 0x3ff << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("bits above 9 ignored") << (0x400 | 0b10) << QList<int>{1};
    }
    void listHoldsTheMaskServersShuffled() {
        QFETCH(int, mask);
        QFETCH(QList<int>, servers);
        QSet<QList<int>> orders;
        // Two hundred draws make it unlikely that a list of two or more comes out in one order
        // every time if it is shuffled.
        for (int i = 0; i < 200; ++i) {
            QList<int> list = Downloader::Servers(mask);
            orders.insert(list);
            // Sorted, the list is compared by membership alone, whatever order the draw gave.
            std::sort(list.begin(), list.end());
            QCOMPARE(list, servers);
        }
        if (servers.size() > 1)
            QVERIFY2(orders.size() > 1, "the list is shuffled");
    }

    void hostsAlternateEvenAndOdd() {
        // Servers 2 and 0 in that order (mask 0b101): hosts 4, 0, 5, 1, 4, 0, ...
        const QList<int> list{2, 0};
        QList<int> hosts;
        // The expected hosts fit server list[count % size], giving host 2·server on even passes
        // (count / size) and 2·server+1 on odd ones: count 2 is server 2 on pass 1, host 5.
        for (int count = 0; count < 6; ++count) hosts.append(Downloader::Host(list, count));
        QCOMPARE(hosts, (QList<int>{4, 0, 5, 1, 4, 0}));
        QCOMPARE(Downloader::Host({3}, 0), 6);
        QCOMPARE(Downloader::Host({3}, 1), 7);
    }

    void timeoutGrowsPerPass() {
        // With the pass being count / list size, count 3 of 2 is still pass 1 at 1000 ms and count
        // 4 is pass 2 at 2000 ms; pass 1000 is expected to stop at 20000 ms.
        QCOMPARE(Downloader::Timeout(0, 2), 1000);
        QCOMPARE(Downloader::Timeout(3, 2), 1000);
        QCOMPARE(Downloader::Timeout(4, 2), 2000);
        QCOMPARE(Downloader::Timeout(1000, 1), 20000);
    }

    // The one place outside MediaFile that names the lengths: the file format fixes them.
    void headerLengths() {
        QCOMPARE(MediaFile::HeaderLength(0), 186);
        QCOMPARE(MediaFile::HeaderLength(1), 184);
        QCOMPARE(MediaFile::HeaderLength(2), 186);
        QCOMPARE(MediaFile::HeaderLength(3), 184);
        QCOMPARE(MediaFile::kShortestHeader, 184);
        QCOMPARE(MediaFile::kLongestHeader, 186);
        QVERIFY(!MediaFile::Known(4));
    }

    // What a file's first byte says; an empty file is one a download begins in the current
    // format.
    void readHeader_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("length");  // 0: unknown format
        QTest::addColumn<bool>("whole");
        // An empty file reads as format 3, header length 184, not yet whole.
        QTest::newRow("empty") << QByteArray() << 3 << 184 << false;
        QTest::newRow("format 0, whole") << (QByteArray(1, 0) + QByteArray(200, 'x')) << 0 << 186 << true;
        // 185 bytes fall one short of format 0's 186-byte header, so it is not whole.
        QTest::newRow("format 0, 185 bytes")
            << (QByteArray(1, 0) + QByteArray(184, 'x')) << 0 << 186 << false;
        QTest::newRow("format 3, just the header")
            << (QByteArray(1, 3) + QByteArray(183, 'x')) << 3 << 184 << true;
        // An unknown format gives length 0 and is never whole.
        QTest::newRow("format 7") << (QByteArray(1, 7) + QByteArray(300, 'x')) << 7 << 0 << false;
    }
    void readHeader() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        QFETCH(int, length);
        QFETCH(bool, whole);
        QTemporaryDir dir;
        QFile file(dir.filePath("a.dulk"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        const MediaFile::Header h = MediaFile::ReadHeader(file);
        QVERIFY(h.read);
        QCOMPARE(h.format, format);
        QCOMPARE(h.length, length);
        QCOMPARE(h.Whole(), whole);
        QCOMPARE(h.size, qint64(bytes.size()));
    }

    // A write that the disk takes only in part is a failure, with what went in told.
    void appendShortOfTheDataFails() {
        QTemporaryDir dir;
        QFile file(dir.filePath("a.dulk"));
        // Unbuffered, so each write reaches the file while the size limit is in force.
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        const QByteArray data(3000, 'd');
        qint64 written = -1;
        QVERIFY(MediaFile::Append(file, 0, data.constData(), 1000, &written));
        QCOMPARE(written, qint64(1000));
        // The process may not grow any file beyond 2000 bytes.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 2000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // At offset 1000 with 2500 bytes asked, only the 1000 up to the 2000-byte limit can go in.
        const bool ok = MediaFile::Append(file, 1000, data.constData(), 2000 + 500, &written);
        // The old limit comes back before any check, so a failing check cannot leave later tests
        // limited.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!ok);
        QCOMPARE(written, qint64(1000));
        QCOMPARE(file.size(), qint64(2000));
    }
};

QX_ENGINE_TEST_MAIN(TestServers)
#include "tst_servers.moc"
