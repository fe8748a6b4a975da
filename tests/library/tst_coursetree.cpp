/*
 * Tests how SCourse::Build turns a course's content array into rows. The checks cover which
 * entries become items, how segments group them, how exam gates chain, and how each item kind
 * reads its fields from well-formed and wrongly typed JSON. Each test gets its own data folder and
 * store through Store_, and one temporary folder serves as the course folder for every build.
 * BuildOne builds a single entry, and Describe renders the tree as text for comparison.
 */
#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <limits>

#include "LibraryFixture.h"
#include "core/CourseJson.h"
#include "library/RowLook.h"
#include "library/SCourse.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSegment.h"
#include "library/WText.h"

using namespace Lib;

namespace {
// Type, item number and, if gated, "<" with the gating exam's number, so "txt3<2" is item 3 gated
// by exam 2.
QString Describe(WContent* item) {
    QString s = item->type + QString::number(item->number);
    if (item->gate)
        s += "<" + QString::number(item->gate->number);
    return s;
}

// The tree as text: top-level items, and segments as name[items].
QString Describe(SCourse& screen) {
    QStringList rows;
    for (WSearch* row : screen.Rows()) {
        if (auto* seg = qobject_cast<WSegment*>(row)) {
            QStringList items;
            for (WContent* item : seg->Items()) items << Describe(item);
            rows << seg->name + "[" + items.join(' ') + "]";
        } else {
            rows << Describe(static_cast<WContent*>(row));
        }
    }
    return rows.join(' ');
}

QJsonObject Seg(const QString& name, int stat = 1) {
    return {{"type", "seg"}, {"name", name}, {"stat", stat}, {"_id", Hex(999)}};
}
}  // namespace

class TestCourseTree : public QObject {
    Q_OBJECT
    int run_ = 0;
    std::unique_ptr<Store_> store_;
    QTemporaryDir folder_;

    WContent* BuildOne(SCourse& screen, const QJsonObject& entry, const QJsonObject& user = {}) {
        screen.Build(QDir(folder_.path()), {}, QJsonArray{entry}, user);
        // Null when the entry produced no item, because QList::value returns a default value out
        // of range.
        return screen.Items().value(0);
    }

private slots:
    void initTestCase() {
        QCoreApplication::setApplicationName("Quorvex");
        // Prepared once, before any SCourse is built in this run.
        RowLook::MakeMeasureFont();
        RowLook::FillIcons();
    }
    void init() {
        store_ = std::make_unique<Store_>(++run_);
        QVERIFY(store_->opened);
    }
    void cleanup() { store_.reset(); }

    void structure_data() {
        QTest::addColumn<QJsonArray>("content");
        QTest::addColumn<QString>("tree");
        // Each prerequisite exam gates everything after it, across segment borders, until the next
        // one, which is itself gated by the previous one: exm5 is gated by 2 and gates vid6.
        QTest::newRow("gates carry across segments")
            << QJsonArray{Seg("A"), Entry("vid", 1), Prereq(2), Entry("txt", 3),
                          Seg("B"), Entry("aud", 4), Prereq(5), Entry("vid", 6)}
            << "A[vid1 exm2 txt3<2] B[aud4<2 exm5<2 vid6<5]";
        QTest::newRow("items before the first segment")
            << QJsonArray{Entry("vid", 1), Seg("A"), Entry("txt", 2)} << "vid1 A[txt2]";
        // A segment with stat 0 is not listed, and its items continue the segment before it.
        QTest::newRow("unlisted segment joins the previous one")
            << QJsonArray{Seg("A"), Entry("vid", 1), Seg("B", 0), Entry("txt", 2)} << "A[vid1 txt2]";
        QTest::newRow("unlisted first segment leaves items on top")
            << QJsonArray{Seg("B", 0), Entry("txt", 1)} << "txt1";
        // The unknown quiz entry is dropped but keeps its number, so the last item is numbered 5.
        QTest::newRow("unknown type leaves a gap")
            << QJsonArray{Entry("vid", 1), Entry("txt", 2), Entry("exm", 3), Entry("quiz", 4),
                          Entry("dls", 5)}
            << "vid1 txt2 exm3 dls5";
        QTest::newRow("type is case-sensitive") << QJsonArray{Entry("VID", 1), Entry("vid", 2)} << "vid2";
        // Only one of these four entries is listed, and it is numbered 1.
        QTest::newRow("stat missing, 0 or 2")
            << QJsonArray{Entry("vid", 1, {{"stat", QJsonValue()}}), Entry("txt", 2, {{"stat", 0}}),
                          Entry("txt", 3, {{"stat", 2}}), Entry("txt", 4, {{"stat", "1"}})}
            << "txt1";
        // Media with an empty or non-array cdn is dropped without a number, so the third entry
        // becomes vid1, unlike the unknown type above.
        QTest::newRow("media without servers is not listed and takes no number")
            << QJsonArray{Entry("vid", 1, {{"cdn", QJsonArray{}}}), Entry("aud", 2, {{"cdn", "3"}}),
                          Entry("vid", 3, {{"cdn", QJsonArray{3, 0}}})}
            << "vid1";
        // exm1 has no preq and gates nothing; exm3 gates exm4, and exm4 gates txt5.
        QTest::newRow("an exam without preq gates nothing")
            << QJsonArray{Entry("exm", 1), Entry("vid", 2), Prereq(3), Prereq(4), Entry("txt", 5)}
            << "exm1 vid2 exm3 exm4<3 txt5<4";
        // Elements that are not objects are skipped without taking a number.
        QTest::newRow("elements that are not objects")
            << QJsonArray{1, "vid", QJsonValue(), QJsonArray{}, Entry("txt", 1)} << "txt1";
        QTest::newRow("empty") << QJsonArray{} << "";
    }
    void structure() {
        QFETCH(QJsonArray, content);
        QFETCH(QString, tree);
        SCourse screen;
        screen.Build(QDir(folder_.path()), {}, content, {});
        QCOMPARE(Describe(screen), tree);
        // Rows stay at the top: the last thing in the layout is the stretch.
        QVERIFY(screen.Layout()->itemAt(screen.Layout()->count() - 1)->spacerItem());
    }

    void durations_data() {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<int>("seconds");
        const int max = std::numeric_limits<int>::max();
        // Media time is in milliseconds and is truncated to whole seconds: 1999 gives 1 and 999
        // gives 0.
        QTest::newRow("media 1999 ms") << Entry("vid", 1, {{"time", 1999}}) << 1;
        QTest::newRow("media 999 ms") << Entry("vid", 1, {{"time", 999}}) << 0;
        QTest::newRow("fraction counts as 0") << Entry("vid", 1, {{"time", 12.5}}) << 0;
        QTest::newRow("string counts as 0") << Entry("aud", 1, {{"time", "60000"}}) << 0;
        QTest::newRow("beyond 32 bits counts as 0") << Entry("vid", 1, {{"time", 4294967296.0}}) << 0;
        // Text-like time is in minutes: 3 gives 180 seconds, and the int maximum stays at the
        // maximum instead of overflowing.
        QTest::newRow("text minutes") << Entry("txt", 1, {{"time", 3}}) << 180;
        QTest::newRow("huge text minutes stay in range") << Entry("dls", 1, {{"time", max}}) << max;
        // An exam uses exam.time in minutes, so 2 gives 120 and the top-level 9 is ignored.
        QTest::newRow("exam reads exam.time, not time")
            << Entry("exm", 1, {{"time", 9}, {"exam", QJsonObject{{"time", 2}}}}) << 120;
    }
    void durations() {
        QFETCH(QJsonObject, entry);
        QFETCH(int, seconds);
        SCourse screen;
        WContent* item = BuildOne(screen, entry);
        QVERIFY(item);
        QCOMPARE(item->duration, seconds);
    }

    void ids() {
        SCourse screen;
        const QString upper = "ABCDEF0123456789ABCDEF01";
        // Upper-case hex decodes to the same bytes, and CourseJson::Hex gives them back in lower
        // case.
        QCOMPARE(BuildOne(screen, Entry("txt", 1, {{"_id", upper}}))->id,
                 QByteArray::fromHex(upper.toLatin1()));
        QCOMPARE(CourseJson::Hex(BuildOne(screen, Entry("txt", 1, {{"_id", upper}}))->id), upper.toLower());
        // Too short, 25 digits, non-hex, a number or an array each leave the id empty.
        for (const QJsonValue& bad :
             {QJsonValue("abc"), QJsonValue(Hex(1) + "0"), QJsonValue("zz" + Hex(1).mid(2)), QJsonValue(12),
              QJsonValue(QJsonArray{})})
            QVERIFY(BuildOne(screen, Entry("txt", 1, {{"_id", bad}}))->id.isEmpty());
    }

    void passedExamsCompareTheIdAsWritten() {
        SCourse screen;
        const QString id = "abcdef0123456789abcdef01";
        // The user's exams list holds ids as strings; the 7 is ignored, the match is
        // case-sensitive on the hex text, and a plain string in place of the array passes nothing.
        const QJsonObject user{{"exams", QJsonArray{id, 7}}};
        auto* exam = qobject_cast<WExam*>(BuildOne(screen, Entry("exm", 1, {{"_id", id}}), user));
        QVERIFY(exam && exam->passed);
        exam = qobject_cast<WExam*>(BuildOne(screen, Entry("exm", 1, {{"_id", id.toUpper()}}), user));
        QVERIFY(exam && !exam->passed);
        exam = qobject_cast<WExam*>(BuildOne(screen, Entry("exm", 1, {{"_id", id}}), {{"exams", id}}));
        QVERIFY(exam && !exam->passed);
    }

    void examSettings() {
        SCourse screen;
        const QJsonObject settings{{"time", 30}, {"mark", 70}, {"wait", 15}, {"preq", 2}, {"online", 1}};
        // Each exam setting maps to its own field, and count is the number of items, here 3.
        auto* exam = qobject_cast<WExam*>(
            BuildOne(screen, Entry("exm", 1, {{"exam", settings}, {"items", QJsonArray{1, 2, 3}}})));
        QVERIFY(exam);
        QCOMPARE(exam->minutes, 30);
        QCOMPARE(exam->mark, 70);
        QCOMPARE(exam->wait, 15);
        QVERIFY(exam->prerequisite && exam->online && !exam->passed && !exam->running);
        QCOMPARE(exam->count, 3);
        exam = qobject_cast<WExam*>(BuildOne(screen, Entry("exm", 1, {{"exam", "x"}, {"items", "x"}})));
        // With exam and items of the wrong type, the flags are false and the numbers 0.
        QVERIFY(exam && !exam->prerequisite && !exam->online && exam->mark == 0 && exam->count == 0);
    }

    void textPicturesPointAtTheDataFolder() {
        SCourse screen;
        auto* text = qobject_cast<WText*>(BuildOne(
            screen, Entry("txt", 1, {{"text", "<img src=\"/img/a.png\"><img src=\"/IMG/b.png\">"}})));
        QVERIFY(text);
        // Only the lower-case "/img/" prefix is rewritten to the course folder's data subfolder;
        // "/IMG/" is left unchanged.
        QCOMPARE(text->html,
                 QString("<img src=\"%1/a.png\"><img src=\"/IMG/b.png\">").arg(folder_.path() + "/data"));
    }

    void mediaFields() {
        SCourse screen;
        const QJsonObject entry = Entry("aud", 1,
                                        {{"size", QJsonArray{5000, 2000}},
                                         {"cdn", QJsonArray{3, 12}},
                                         {"img", "p.jpg"},
                                         {"items", QJsonArray{QJsonObject{{"name", "Intro"}, {"time", 0}},
                                                              QJsonObject{{"name", "Next"}, {"time", 65}}}}});
        auto* media = qobject_cast<WMedia*>(BuildOne(screen, entry));
        QVERIFY(media && media->audio);
        // Size(false) reads the first element of size and Size(true) the second; Cdn(true)
        // likewise reads the second cdn value.
        QCOMPARE(media->Size(false), qint64(5000));
        QCOMPARE(media->Size(true), qint64(2000));
        QCOMPARE(media->Cdn(true), 12);
        QCOMPARE(media->img, QString("p.jpg"));
        QCOMPARE(media->chapters.size(), 2);
        QCOMPARE(media->chapters[1].name, QString("Next"));
        QCOMPARE(media->chapters[1].start, 65);
        // The path is the course folder plus the entry's hex id and "L.dulk".
        QCOMPARE(media->FilePath(true), QDir(folder_.path()).filePath(Hex(1) + "L.dulk"));
        QCOMPARE(media->screen, &screen);
    }

    // Every field of the wrong type: defaults, no crash.
    void wrongTypesEverywhere() {
        SCourse screen;
        const QJsonObject entry{
            {"_id", 5},    {"type", "vid"}, {"name", QJsonArray{}},    {"desc", QJsonObject{}}, {"stat", 1},
            {"time", "x"}, {"size", "x"},   {"cdn", QJsonArray{true}}, {"items", "x"},          {"img", 3},
            {"imgs", 4},   {"text", 5}};
        auto* media = qobject_cast<WMedia*>(BuildOne(screen, entry, {{"exams", "x"}}));
        QVERIFY(media);
        QVERIFY(media->id.isEmpty() && media->name.isEmpty() && media->desc.isEmpty());
        QCOMPARE(media->duration, 0);
        QCOMPARE(media->Size(false), qint64(0));
        QCOMPARE(media->Cdn(false), 0);
        QVERIFY(media->chapters.isEmpty());
        QVERIFY(!media->descLabel && !media->TimeLabel());
        // Within items, a non-object still becomes a chapter, and a string time starts at 0.
        QJsonArray chapters{1, QJsonObject{{"name", 2}, {"time", "3"}}};
        media = qobject_cast<WMedia*>(
            BuildOne(screen, Entry("vid", 1, {{"items", chapters}, {"size", QJsonArray{7}}})));
        QCOMPARE(media->chapters.size(), 2);
        QCOMPARE(media->chapters[1].start, 0);
        // With a one-element size array, Size(true) is 0.
        QCOMPARE(media->Size(true), qint64(0));
    }

    void tenThousandEntries() {
        QJsonArray content;
        for (int i = 0; i < 10000; ++i)
            content.append(i % 100 == 0 ? Seg(QString::number(i)) : Entry(i % 3 ? "vid" : "txt", i));
        SCourse screen;
        QElapsedTimer timer;
        timer.start();
        bool made = false;
        // The callback sets made only once Build has finished all its later turns.
        screen.Build(QDir(folder_.path()), {{"name", "Big"}}, content, {}, [&] { made = true; });
        QVERIFY(screen.Unmade() > 0);  // the rest in later turns
        QVERIFY(QTest::qWaitFor([&] { return made; }, 60000));
        qInfo("10000 entries made in %lld ms", timer.elapsed());
        QCOMPARE(screen.Items().size(), 9900);
        // Segments take no number, so item numbers run without gaps up to 9900.
        QCOMPARE(screen.Items().last()->number, 9900);
        QCOMPARE(screen.Rows().size(), 100);
    }
};

QX_TEST_MAIN(TestCourseTree)
#include "tst_coursetree.moc"
