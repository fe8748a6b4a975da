#include <QLineEdit>
#include <QSqlQuery>
#include <QTextDocument>

#include "LibraryFixture.h"
#include "common/RecordingPlatform.h"
#include "common/Unwritable.h"
#include "core/NoteStore.h"
#include "library/RowLook.h"
#include "library/SCourse.h"
#include "library/SNotes.h"
#include "library/WNote.h"
#include "widgets/BButton.h"
#include "widgets/WNoteEdit.h"

using namespace Lib;

namespace {
const QByteArray kLid = QByteArray::fromHex("00112233445566778899aabb");
const QByteArray kCid = QByteArray::fromHex("ccccccccccccccccccccc001");

QString StoredText() {
    const QList<NoteStore::Note> notes = NoteStore::List(kLid, kCid);
    return notes.isEmpty() ? QString() : notes.first().text;
}

// A disk with room for so many bytes, taking at most a piece of a write at a time; once full,
// a write fails (-1) or takes nothing (0).
class SmallDisk : public QIODevice {
public:
    SmallDisk(qint64 room, qint64 piece, qint64 whenFull) : room_(room), piece_(piece), full_(whenFull) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        const qint64 n = qMin(qMin(size, piece_), room_ - written.size());
        if (n <= 0)
            return full_;
        written.append(data, int(n));
        return n;
    }

private:
    qint64 room_, piece_, full_;
};

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}
}  // namespace

// The notes screen when the store refuses a change: it says so, and nothing typed is lost.
class TestSNotes : public QObject {
    Q_OBJECT
    int run_ = 0;
    std::unique_ptr<Store_> store_;
    QTemporaryDir folder_;
    std::unique_ptr<SCourse> course_;
    std::unique_ptr<SNotes> notes_;

private slots:
    void initTestCase() {
        RowLook::MakeMeasureFont();
        RowLook::FillIcons();
    }
    void init() {
        store_ = std::make_unique<Store_>(++run_);
        QVERIFY(store_->opened);
        QVERIFY(NoteStore::Add(kLid, kCid, QByteArray::fromHex(Hex(1).toLatin1()), 7, "first") > 0);
        course_ = std::make_unique<SCourse>();
        course_->Build(QDir(folder_.path()), {{"name", "Course"}}, {Entry("vid", 1), Entry("vid", 2)}, {});
        notes_ = std::make_unique<SNotes>();
        notes_->Load(kLid, kCid, "Course", course_->Items());
        notes_->show();
        QCOMPARE(notes_->Rows().size(), 1);
    }
    void cleanup() {
        notes_.reset();
        course_.reset();
        store_.reset();
    }

    void editRefused_data() {
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<QString>("allow");  // empty: the store cannot take it again
        QTest::newRow("store read-only") << "PRAGMA query_only = 1"
                                         << "PRAGMA query_only = 0";
        QTest::newRow("notes table gone") << "DROP TABLE notes" << QString();
        QTest::newRow("note deleted meanwhile") << "DELETE FROM notes" << QString();
    }
    // The refusal is told, the field stays open with the typed text (also once the message is
    // closed), and Enter tries again once the store takes it.
    void editRefused() {
        QFETCH(QString, refuse);
        QFETCH(QString, allow);
        WNote* row = notes_->Rows().first();
        row->EditButton()->click();
        row->Field()->clear();
        QTest::keyClicks(row->Field(), "words worth keeping");
        QVERIFY(QSqlQuery().exec(refuse));
        QTest::keyClick(row->Field(), Qt::Key_Return);

        WDialog* dialog = OpenDialog(notes_.get());
        QVERIFY(dialog);
        QVERIFY(MessageText(dialog).contains("Note Not Saved."));
        QVERIFY(row->Field()->isVisible());
        QCOMPARE(row->Field()->text(), QString("words worth keeping"));
        QCOMPARE(row->Note().text, QString("first"));
        Button(dialog, "Close")->click();
        QTRY_VERIFY(!OpenDialog(notes_.get()));
        QVERIFY(row->Field()->isVisible());
        QCOMPARE(row->Field()->text(), QString("words worth keeping"));
        if (allow.isEmpty())
            return;

        QVERIFY(QSqlQuery().exec(allow));
        QTest::keyClick(row->Field(), Qt::Key_Return);
        QVERIFY(!OpenDialog(notes_.get()));
        QVERIFY(!row->Field()->isVisible());
        QCOMPARE(row->TextLabel()->text(), QString("words worth keeping"));
        QCOMPARE(StoredText(), QString("words worth keeping"));
    }

    // A refused delete is told and the row stays; once the store takes it, the row goes.
    void deleteRefused() {
        QSqlQuery q;
        QVERIFY(q.exec("PRAGMA query_only = 1"));
        WNote* row = notes_->Rows().first();
        row->DeleteButton()->click();
        WDialog* dialog = OpenDialog(notes_.get());
        QVERIFY(dialog);
        QVERIFY(MessageText(dialog).contains("Note Not Deleted."));
        Button(dialog, "Close")->click();
        QCoreApplication::processEvents();  // a reload would be queued by now
        QCOMPARE(notes_->Rows(), QList<WNote*>{row});
        QCOMPARE(StoredText(), QString("first"));

        QVERIFY(q.exec("PRAGMA query_only = 0"));
        row->DeleteButton()->click();
        QVERIFY(!OpenDialog(notes_.get()));
        QTRY_VERIFY(notes_->Rows().isEmpty());
        QVERIFY(NoteStore::List(kLid, kCid).isEmpty());
    }

    // Every byte or failure: a short write is no success, and a disk that takes nothing more
    // ends the loop.
    void writeAllCountsEveryByte_data() {
        QTest::addColumn<qint64>("room");
        QTest::addColumn<qint64>("piece");
        QTest::addColumn<qint64>("whenFull");
        QTest::addColumn<bool>("whole");
        QTest::newRow("room for all") << qint64(1000) << qint64(1000) << qint64(-1) << true;
        QTest::newRow("short writes") << qint64(1000) << qint64(7) << qint64(-1) << true;
        QTest::newRow("full half way, refuses") << qint64(40) << qint64(1000) << qint64(-1) << false;
        QTest::newRow("full half way, takes nothing") << qint64(40) << qint64(16) << qint64(0) << false;
        QTest::newRow("full from the start") << qint64(0) << qint64(1000) << qint64(-1) << false;
    }
    void writeAllCountsEveryByte() {
        QFETCH(qint64, room);
        QFETCH(qint64, piece);
        QFETCH(qint64, whenFull);
        QFETCH(bool, whole);
        const QByteArray bytes = QString("- [0:07] %1\n").arg(QString(90, QChar(0x0627))).toUtf8();
        SmallDisk disk(room, piece, whenFull);
        QCOMPARE(SNotes::WriteAll(disk, bytes), whole);
        if (whole)
            QCOMPARE(disk.written, bytes);
    }

    // An export that cannot be written says so and leaves the earlier export of that name as
    // it was, with no half-written file beside it.
    void failedExportKeepsTheEarlierFile_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("notes");  // more: an export larger than a write buffer
        QTest::newRow("read-only folder") << int(Unwritable::ReadOnlyFolder) << 1;
        QTest::newRow("full disk") << int(Unwritable::FullDisk) << 1;
        QTest::newRow("full disk, long export") << int(Unwritable::FullDisk) << 400;
    }
    void failedExportKeepsTheEarlierFile() {
        QFETCH(int, kind);
        QFETCH(int, notes);
        for (int i = 1; i < notes; ++i)
            QVERIFY(NoteStore::Add(kLid, kCid, QByteArray::fromHex(Hex(2).toLatin1()), i,
                                   QString("note %1 ").arg(i).repeated(8)) > 0);
        notes_->Reload();
        const QString folder = QDir(folder_.path()).filePath(QString("export%1").arg(run_));
        QVERIFY(QDir().mkpath(folder));
        Unwritable unwritable(Unwritable::Kind(kind), folder);
        if (!unwritable.Prepare())
            QSKIP(qPrintable(unwritable.Unavailable()));
        const QString path = QDir(folder).filePath("notes.md");
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("# Course\n\n## vid1\n\n- [0:07] first\n");
        earlier.close();
        const QByteArray before = Bytes(path);
        if (!unwritable.Apply())
            QSKIP(qPrintable(unwritable.Unavailable()));

        auto* platform = new RecordingPlatform;
        Platform::Install(platform);
        platform->chosenFile = path;
        QVERIFY(!notes_->Export());
        WDialog* dialog = OpenDialog(notes_.get());
        QVERIFY(dialog);
        QVERIFY(MessageText(dialog).contains("Notes Not Written"));
        dialog->close();
        QCOMPARE(Bytes(path), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files).filter("notes"), QStringList{"notes.md"});

        // With room again, the export replaces it whole.
        unwritable.Undo();
        QVERIFY(notes_->Export());
        Platform::Install(nullptr);
        QCOMPARE(Bytes(path), notes_->Markdown().toUtf8());
    }

    // The export error names the chosen path as the learner's system spells it: markup in a
    // folder name is text, never formatting or a picture request.
    void exportErrorShowsThePathAsText_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("tags") << "<b>bold</b> <img src=x>";
        QTest::newRow("entity") << "Tom &amp; Jerry";
        QTest::newRow("lone signs") << "a < b & c > d";
    }
    void exportErrorShowsThePathAsText() {
        QFETCH(QString, folder);
        // A folder that does not exist: the export cannot be written there.
        const QString path = QDir(folder_.path()).filePath(folder + "/notes.md");
        auto* platform = new RecordingPlatform;
        Platform::Install(platform);
        platform->chosenFile = path;
        QVERIFY(!notes_->Export());
        Platform::Install(nullptr);
        WDialog* dialog = OpenDialog(notes_.get());
        QVERIFY(dialog);
        QTextDocument rendered;
        rendered.setHtml(MessageText(dialog));
        QVERIFY2(rendered.toPlainText().contains(QDir::toNativeSeparators(path)),
                 qPrintable(MessageText(dialog)));
        dialog->close();
    }

    // A notes table that cannot be read is not a course without notes: the screen says so and
    // offers no export that would write an empty file over an earlier one.
    void unreadableNotesAreNoEmptyList() {
        QVERIFY(QSqlQuery().exec("ALTER TABLE notes RENAME TO notes_away"));
        notes_->Reload();
        QVERIFY(notes_->Rows().isEmpty());
        QVERIFY(notes_->Empty()->isVisible());
        QCOMPARE(notes_->Empty()->text(), QString("Notes Unreadable."));
        QVERIFY(!notes_->ExportButton()->isEnabled());
        QVERIFY(QSqlQuery().exec("ALTER TABLE notes_away RENAME TO notes"));
        notes_->Reload();
        QCOMPARE(notes_->Rows().size(), 1);
        QVERIFY(notes_->ExportButton()->isEnabled());
    }
};

QX_TEST_MAIN(TestSNotes)
#include "tst_snotes.moc"
