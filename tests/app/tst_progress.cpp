#include <QSqlQuery>
#include <QVariant>

#include "app/core/Progress.h"
#include "app/core/Store.h"
#include "common/TestMain.h"

using Spans = QList<Progress::Span>;
Q_DECLARE_METATYPE(Spans)

namespace {
const QByteArray kLid = QByteArray::fromHex("00112233445566778899aabb");
const QByteArray kCid = QByteArray::fromHex("0123456789abcdef01234567");

QByteArray Id(int n) {
    return QByteArray::fromHex(QString("aaaaaaaaaaaaaaaaaaaa%1").arg(n, 4, 10, QChar('0')).toLatin1());
}

int Position(const QByteArray& id) {
    QSqlQuery q;
    q.prepare("SELECT num FROM metas WHERE id = ? AND key = 0");
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}
}  // namespace

class TestProgress : public QObject {
    Q_OBJECT

private slots:
    void init() {
        TestEnv::FreshDataFolder();
        QVERIFY(Store::Open());
    }
    void cleanup() { Store::Close(); }

    void merge_data() {
        QTest::addColumn<Spans>("old");
        QTest::addColumn<Spans>("more");
        QTest::addColumn<Spans>("merged");
        QTest::addColumn<int>("seconds");
        QTest::newRow("apart") << Spans{{0, 10}} << Spans{{20, 30}} << Spans{{0, 10}, {20, 30}} << 20;
        QTest::newRow("overlapping") << Spans{{0, 30}} << Spans{{20, 50}} << Spans{{0, 50}} << 50;
        QTest::newRow("repeated") << Spans{{10, 40}} << Spans{{10, 40}, {10, 40}} << Spans{{10, 40}} << 30;
        QTest::newRow("inside") << Spans{{0, 100}} << Spans{{20, 30}} << Spans{{0, 100}} << 100;
        QTest::newRow("touching") << Spans{{0, 10}} << Spans{{10, 20}} << Spans{{0, 20}} << 20;
        QTest::newRow("out of order, bridging")
            << Spans{{50, 60}, {0, 10}} << Spans{{5, 55}} << Spans{{0, 60}} << 60;
        QTest::newRow("backwards and empty") << Spans{} << Spans{{30, 20}, {7, 7}} << Spans{{20, 30}} << 10;
    }
    void merge() {
        QFETCH(Spans, old);
        QFETCH(Spans, more);
        QFETCH(Spans, merged);
        QFETCH(int, seconds);
        QCOMPARE(Progress::Merge(old, more), merged);
        QCOMPARE(Progress::Seconds(Progress::Merge(old, more)), seconds);
        QCOMPARE(Progress::Unpack(Progress::Pack(merged)), merged);
    }

    void threshold_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("duration");
        QTest::addColumn<bool>("watched");
        QTest::newRow("just short") << 89 << 100 << false;
        QTest::newRow("ninety percent") << 90 << 100 << true;
        QTest::newRow("rounding never helps") << 899 << 1000 << false;
        QTest::newRow("all of it") << 600 << 600 << true;
        QTest::newRow("length unknown") << 100 << 0 << false;
    }
    void threshold() {
        QFETCH(int, seconds);
        QFETCH(int, duration);
        QFETCH(bool, watched);
        QCOMPARE(Progress::Watched(seconds, duration), watched);
    }

    // Viewing adds up across sessions, each second once; done sticks once reached.
    void viewingAddsUp() {
        Progress::Item item = Progress::AddViewing(kLid, kCid, Id(1), {{0, 50}}, 100);
        QCOMPARE(item.seen, 50);
        QVERIFY(!item.done);
        item = Progress::AddViewing(kLid, kCid, Id(1), {{0, 50}, {40, 85}}, 100);
        QCOMPARE(item.seen, 85);
        QVERIFY(!item.done);
        item = Progress::AddViewing(kLid, kCid, Id(1), {{85, 90}}, 100);
        QCOMPARE(item.seen, 90);
        QVERIFY(item.done);
        QVERIFY(Progress::Course(kLid, kCid).value(Id(1)).done);
    }

    // The store keeps it all across a restart; new content keeps the records of the items it
    // still has, and drops those of the item it lost.
    void survivesRestartAndNewContent() {
        Progress::AddViewing(kLid, kCid, Id(1), {{0, 95}}, 100);
        Progress::AddViewing(kLid, kCid, Id(2), {{0, 30}}, 100);
        Progress::Touch(kLid, kCid, Id(2), "two");
        Progress::SavePosition(Id(2), 30);
        Progress::Keep(kLid, kCid, {Id(1), Id(2), Id(3)}, {Id(3)});
        Store::Close();
        QVERIFY(Store::Open());

        QHash<QByteArray, Progress::Item> items = Progress::Course(kLid, kCid);
        QVERIFY(items.value(Id(1)).done);
        QCOMPARE(items.value(Id(2)).seen, 30);
        QVERIFY(items.value(Id(3)).done);  // a passed exam
        Progress::Summary summary = Progress::Summaries().value(kLid + kCid);
        QCOMPARE(summary.items, 3);
        QCOMPARE(summary.done, 2);
        QCOMPARE(summary.last, Id(2));
        QCOMPARE(summary.lastName, QString("two"));
        QCOMPARE(Position(Id(2)), 30);

        // Item 2 went, item 4 came.
        Progress::Keep(kLid, kCid, {Id(1), Id(3), Id(4)}, {Id(3)});
        items = Progress::Course(kLid, kCid);
        QVERIFY(items.value(Id(1)).done);
        QVERIFY(!items.contains(Id(2)));
        QVERIFY(!items.contains(Id(4)));
        summary = Progress::Summaries().value(kLid + kCid);
        QCOMPARE(summary.items, 3);
        QCOMPARE(summary.done, 2);
        QVERIFY(summary.last.isEmpty());
    }

    // By hand: done at once; not done starts the item over. Reset forgets the course and where
    // its media stopped, and nothing of another course.
    void markAndReset() {
        const QByteArray other = QByteArray::fromHex("fedcba9876543210fedcba98");
        Progress::AddViewing(kLid, kCid, Id(1), {{0, 40}}, 100);
        Progress::SavePosition(Id(1), 40);
        Progress::SetDone(kLid, kCid, Id(1), true);
        QVERIFY(Progress::Course(kLid, kCid).value(Id(1)).done);
        Progress::SetDone(kLid, kCid, Id(1), false);
        QCOMPARE(Progress::Course(kLid, kCid).value(Id(1)).seen, 0);
        QVERIFY(!Progress::Course(kLid, kCid).value(Id(1)).done);
        QVERIFY(!Progress::AddViewing(kLid, kCid, Id(1), {{0, 40}}, 100).done);

        Progress::SetDone(kLid, other, Id(2), true);
        Progress::SavePosition(Id(2), 12);
        Progress::Reset(kLid, kCid);
        QVERIFY(Progress::Course(kLid, kCid).isEmpty());
        QCOMPARE(Position(Id(1)), -1);
        QVERIFY(Progress::Course(kLid, other).value(Id(2)).done);
        QCOMPARE(Position(Id(2)), 12);
    }
};

QX_TEST_MAIN(TestProgress)
#include "tst_progress.moc"
