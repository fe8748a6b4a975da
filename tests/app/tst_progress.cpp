#include <QSet>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

#include "common/TestMain.h"
#include "core/Progress.h"
#include "core/Store.h"

using Spans = QList<Progress::Span>;
Q_DECLARE_METATYPE(Spans)

namespace {
const QByteArray kLid = QByteArray::fromHex("00112233445566778899aabb");
const QByteArray kCid = QByteArray::fromHex("0123456789abcdef01234567");

QByteArray Id(int n) {
    return QByteArray::fromHex(QString("aaaaaaaaaaaaaaaaaaaa%1").arg(n, 4, 10, QChar('0')).toLatin1());
}

// Whether the store holds a record under the position's key at all (a stored 0 is one).
bool HasPosition(const QByteArray& id) {
    QSqlQuery q;
    q.prepare("SELECT 1 FROM metas WHERE id = ? AND key = 0");
    q.addBindValue(id);
    return q.exec() && q.next();
}

QSet<QString> Columns(const QString& table) {
    QSet<QString> columns;
    QSqlQuery q;
    if (q.exec("PRAGMA table_info(" + table + ")"))
        while (q.next()) columns.insert(q.value(1).toString());
    return columns;
}

// The warnings logged while it lives, with their category.
struct Warnings {
    static inline QStringList seen;
    QtMessageHandler before;
    Warnings() {
        seen.clear();
        before = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (type == QtWarningMsg)
                    seen << QString(context.category) + ": " + text;
            });
    }
    ~Warnings() { qInstallMessageHandler(before); }
};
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
    // still has, and keeps aside those of the item it lost until that item comes back.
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
        QCOMPARE(Progress::Position(Id(2)), 30);

        // Item 2 went, item 4 came.
        QVERIFY(Progress::Keep(kLid, kCid, {Id(1), Id(3), Id(4)}, {Id(3)}));
        items = Progress::Course(kLid, kCid);
        QVERIFY(items.value(Id(1)).done);
        QVERIFY(!items.contains(Id(2)));
        QVERIFY(!items.contains(Id(4)));
        summary = Progress::Summaries().value(kLid + kCid);
        QCOMPARE(summary.items, 3);
        QCOMPARE(summary.done, 2);
        QVERIFY(summary.last.isEmpty());

        // Item 2 is published again: its record is whole, and it is the last watched again.
        Store::Close();
        QVERIFY(Store::Open());
        QVERIFY(Progress::Keep(kLid, kCid, {Id(1), Id(2), Id(3), Id(4)}, {Id(3)}));
        items = Progress::Course(kLid, kCid);
        QCOMPARE(items.value(Id(2)).seen, 30);
        QVERIFY(!items.value(Id(2)).done);
        QCOMPARE(Progress::Position(Id(2)), 30);
        QVERIFY(Progress::AddViewing(kLid, kCid, Id(2), {{20, 90}}, 100).done);  // 0-90 with the kept 0-30
        summary = Progress::Summaries().value(kLid + kCid);
        QCOMPARE(summary.items, 4);
        QCOMPARE(summary.done, 3);
        QCOMPARE(summary.last, Id(2));
    }

    // Records kept for items a course no longer has count nowhere: a course of 6 items whose
    // done lesson was swapped for a new one shows 5 of 6, never 7 of 6; the passed exam that
    // went counts again when it comes back.
    void vanishedItemsCountNowhere() {
        QList<QByteArray> six;
        for (int n = 1; n <= 6; ++n) {
            six << Id(n);
            QVERIFY(Progress::SetDone(kLid, kCid, Id(n), true));
        }
        QVERIFY(Progress::Keep(kLid, kCid, six, {Id(6)}));
        QCOMPARE(Progress::Summaries().value(kLid + kCid).done, 6);

        QList<QByteArray> swapped = six;
        swapped.replace(0, Id(7));
        swapped.removeOne(Id(6));
        swapped << Id(8);
        QVERIFY(Progress::Keep(kLid, kCid, swapped, {}));
        QVERIFY(Progress::SetDone(kLid, kCid, Id(7), true));
        QVERIFY(Progress::SetDone(kLid, kCid, Id(8), true));
        Progress::Summary summary = Progress::Summaries().value(kLid + kCid);
        QCOMPARE(summary.items, 6);
        QCOMPARE(summary.done, 6);  // 2-5, 7 and 8; not 1 and 6
        QCOMPARE(Progress::Course(kLid, kCid).size(), 6);

        QVERIFY(Progress::Keep(kLid, kCid, {Id(1), Id(6)}, {Id(6)}));
        summary = Progress::Summaries().value(kLid + kCid);
        QCOMPARE(summary.items, 2);
        QCOMPARE(summary.done, 2);
        QCOMPARE(Progress::Course(kLid, kCid).keys().size(), 2);
    }

    // By hand: done at once; not done starts the item over. Reset forgets the course and where
    // its media stopped, and nothing of another course.
    void markAndReset() {
        const QByteArray other = QByteArray::fromHex("fedcba9876543210fedcba98");
        Progress::AddViewing(kLid, kCid, Id(1), {{0, 40}}, 100);
        QVERIFY(Progress::SavePosition(Id(1), 40));
        Progress::SetDone(kLid, kCid, Id(1), true);
        QVERIFY(Progress::Course(kLid, kCid).value(Id(1)).done);
        Progress::SetDone(kLid, kCid, Id(1), false);
        QCOMPARE(Progress::Course(kLid, kCid).value(Id(1)).seen, 0);
        QVERIFY(!Progress::Course(kLid, kCid).value(Id(1)).done);
        QVERIFY(!Progress::AddViewing(kLid, kCid, Id(1), {{0, 40}}, 100).done);

        Progress::SetDone(kLid, other, Id(2), true);
        Progress::SavePosition(Id(2), 12);
        QVERIFY(Progress::Reset(kLid, kCid));
        QVERIFY(Progress::Course(kLid, kCid).isEmpty());
        QVERIFY(!HasPosition(Id(1)));
        QVERIFY(Progress::Course(kLid, other).value(Id(2)).done);
        QCOMPARE(Progress::Position(Id(2)), 12);
    }

    // Reset takes every media item's position, the ones watched too briefly for a span too, and
    // those of items the course no longer has; an exam's retake start under the same key stays.
    void resetTakesEveryPosition() {
        const QByteArray brief = Id(1), watched = Id(2), exam = Id(3), gone = Id(4), unopened = Id(5);
        for (const QByteArray& id : {brief, watched, exam, gone})
            QVERIFY(Progress::Touch(kLid, kCid, id, "item"));
        QVERIFY(Progress::SavePosition(brief, 4));    // 5 s or less: no viewing range
        QVERIFY(Progress::SavePosition(watched, 0));  // watched to the end: back at the start
        QVERIFY(Progress::AddViewing(kLid, kCid, watched, {{0, 100}}, 100).ok);
        QVERIFY(Progress::SetRetakeFrom(exam, 1700000000));
        QVERIFY(Progress::SavePosition(gone, 33));
        QVERIFY(Progress::SavePosition(unopened, 9));  // no record in this course: not its item
        QVERIFY(Progress::Keep(kLid, kCid, {brief, watched, exam}, {}));

        QVERIFY(Progress::Reset(kLid, kCid));
        QVERIFY(!HasPosition(brief));
        QVERIFY(!HasPosition(watched));
        QVERIFY(!HasPosition(gone));
        QCOMPARE(Progress::RetakeFrom(exam), qint64(1700000000));
        QCOMPARE(Progress::Position(unopened), 9);
        // Nothing of the course is left to come back later.
        QVERIFY(Progress::Keep(kLid, kCid, {brief, watched, exam, gone}, {}));
        QVERIFY(Progress::Course(kLid, kCid).isEmpty());
    }

    // A store made before records outlived their items: it gains the columns once, its media
    // records are known by their spans, and what it held still counts.
    void olderStoreGainsTheColumns() {
        {
            QSqlQuery q;
            QVERIFY(q.exec("DROP TABLE progress"));
            QVERIFY(q.exec(
                "CREATE TABLE progress (lid BLOB, cid BLOB, id BLOB, name TEXT, spans BLOB, seen INTEGER "
                "DEFAULT 0, done INTEGER DEFAULT 0, stamp INTEGER DEFAULT 0, PRIMARY KEY (lid, cid, id))"));
            q.prepare(
                "INSERT INTO progress (lid, cid, id, spans, seen, done, stamp) VALUES (?, ?, ?, ?, ?, ?, ?)");
            const QVariantList spans{Progress::Pack({{0, 60}}), QVariant(QVariant::ByteArray)};
            q.addBindValue(QVariantList{kLid, kLid});
            q.addBindValue(QVariantList{kCid, kCid});
            q.addBindValue(QVariantList{Id(1), Id(2)});  // a lesson and an exam
            q.addBindValue(spans);
            q.addBindValue(QVariantList{60, 0});
            q.addBindValue(QVariantList{1, 1});
            q.addBindValue(QVariantList{5, 6});
            QVERIFY(q.execBatch());
            // As the older program left them: the lesson's position, the exam's retake start.
            QVERIFY(q.exec("REPLACE INTO metas (id, key, num) VALUES (x'" + Id(1).toHex() + "', 0, 60), (x'" +
                           Id(2).toHex() + "', 0, 1700000000)"));
        }
        Store::Close();

        for (int open = 0; open < 2; ++open) {
            Warnings warnings;
            QVERIFY(Store::Open());
            QVERIFY2(warnings.seen.isEmpty(), qPrintable(warnings.seen.join('\n')));
            QVERIFY(Columns("progress").contains("gone"));
            QVERIFY(Columns("progress").contains("media"));
            QCOMPARE(Progress::Course(kLid, kCid).size(), 2);
            QCOMPARE(Progress::Course(kLid, kCid).value(Id(1)).seen, 60);
            if (open == 0)
                Store::Close();
        }
        QVERIFY(Progress::Keep(kLid, kCid, {Id(1), Id(2)}, {}));
        QCOMPARE(Progress::Summaries().value(kLid + kCid).done, 2);
        QVERIFY(Progress::Reset(kLid, kCid));
        QVERIFY(!HasPosition(Id(1)));
        QCOMPARE(Progress::RetakeFrom(Id(2)), qint64(1700000000));
    }

    // Every write says when the store refused it and logs why under qx.store; a refusal in the
    // middle of one leaves the store as it was.
    void refusedWritesSaySo() {
        QVERIFY(Progress::AddViewing(kLid, kCid, Id(1), {{0, 30}}, 100).ok);
        QVERIFY(Progress::Keep(kLid, kCid, {Id(1)}, {}));
        const std::pair<const char*, std::function<bool()>> writes[] = {
            {"viewing",
             [] {
                 return Progress::AddViewing(kLid, kCid, Id(1), {{30, 60}}, 100).ok;
             }},
            {"position", [] { return Progress::SavePosition(Id(1), 50); }},
            {"retake start", [] { return Progress::SetRetakeFrom(Id(2), 1700000000); }},
            {"opened", [] { return Progress::Touch(kLid, kCid, Id(1), "one"); }},
            {"done", [] { return Progress::SetDone(kLid, kCid, Id(1), true); }},
            {"content", [] { return Progress::Keep(kLid, kCid, {Id(3)}, {Id(3)}); }},
            {"reset", [] { return Progress::Reset(kLid, kCid); }},
        };
        QSqlQuery q;
        QVERIFY(q.exec("PRAGMA query_only = 1"));
        for (const auto& [name, write] : writes) {
            Warnings warnings;
            QVERIFY2(!write(), name);
            QVERIFY2(!warnings.seen.filter("qx.store: ").isEmpty(), name);
        }
        QVERIFY(q.exec("PRAGMA query_only = 0"));
        QCOMPARE(Progress::Course(kLid, kCid).value(Id(1)).seen, 30);

        // The course's count goes last: the records it would have set aside stay as they were.
        QVERIFY(q.exec("DROP TABLE progress_courses"));
        {
            Warnings warnings;
            QVERIFY(!Progress::Keep(kLid, kCid, {Id(3)}, {Id(3)}));
            QVERIFY(!warnings.seen.filter("qx.store: ").isEmpty());
        }
        QHash<QByteArray, Progress::Item> items = Progress::Course(kLid, kCid);
        QCOMPARE(items.keys(), QList<QByteArray>{Id(1)});
        // The position's record goes first: the item is not marked media without it.
        QVERIFY(q.exec("DROP TABLE metas"));
        QVERIFY(Progress::Touch(kLid, kCid, Id(4), "four"));
        QVERIFY(!Progress::SavePosition(Id(4), 5));
        QVERIFY(q.exec("SELECT media FROM progress WHERE id = x'" + Id(4).toHex() + "'") && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
};

QX_TEST_MAIN(TestProgress)
#include "tst_progress.moc"
