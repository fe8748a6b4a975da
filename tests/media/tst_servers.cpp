#include <QSet>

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
        for (int i = 0; i < 200; ++i) {
            QList<int> list = Downloader::Servers(mask);
            orders.insert(list);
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
        for (int count = 0; count < 6; ++count) hosts.append(Downloader::Host(list, count));
        QCOMPARE(hosts, (QList<int>{4, 0, 5, 1, 4, 0}));
        QCOMPARE(Downloader::Host({3}, 0), 6);
        QCOMPARE(Downloader::Host({3}, 1), 7);
    }

    void timeoutGrowsPerPass() {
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
};

QX_ENGINE_TEST_MAIN(TestServers)
#include "tst_servers.moc"
