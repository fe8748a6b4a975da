#include <QLineEdit>
#include <QSqlQuery>

#include "LibraryFixture.h"
#include "app/core/NoteStore.h"
#include "library/RowLook.h"
#include "library/SCourse.h"
#include "library/SNotes.h"
#include "library/WNote.h"
#include "overlays/BButton.h"
#include "overlays/WNoteEdit.h"

using namespace Lib;

namespace {
const QByteArray kLid = QByteArray::fromHex("00112233445566778899aabb");
const QByteArray kCid = QByteArray::fromHex("ccccccccccccccccccccc001");

QString StoredText() {
    const QList<NoteStore::Note> notes = NoteStore::List(kLid, kCid);
    return notes.isEmpty() ? QString() : notes.first().text;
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
};

QX_TEST_MAIN(TestSNotes)
#include "tst_snotes.moc"
