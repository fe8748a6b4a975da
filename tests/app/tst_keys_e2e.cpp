#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

#include "app/Win.h"
#include "common/FakeEngine.h"
#include "common/StandInPublisher.h"
#include "common/TestMain.h"
#include "core/BuildSettings.h"
#include "core/Server.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/WCourse.h"
#include "library/WExam.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "library/WSide.h"
#include "overlays/MExam.h"
#include "overlays/MText.h"
#include "overlays/WQuestion.h"
#include "player/WMain.h"
#include "widgets/BLoad.h"

// A learner without a mouse, from a fresh start: adds a course, opens it, plays a lesson, reads
// an article and passes an exam, with key events alone, sent where the keyboard's focus is.
namespace {
QByteArray IdOf(const QJsonObject& entry) {
    return QByteArray::fromHex(entry.value("_id").toString().toLatin1());
}

// Where a key goes: the focused control of the modal dialog or else of the window.
QWidget* Target(QWidget* window) {
    QWidget* top = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window;
    return top->focusWidget() ? top->focusWidget() : top;
}

QString Plain(const QString& text) {
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText().simplified();
}

// What an option says: its own text, or the label shown beside it.
QString OptionText(QAbstractButton* option) {
    if (!option->text().isEmpty())
        return Plain(option->text());
    for (QLabel* label : option->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        return Plain(label->text());
    return QString();
}
}  // namespace

class TestKeysE2e : public QObject {
    Q_OBJECT
    std::unique_ptr<StandInPublisher> pub_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Win> win_;
    FakeEngine* engine_ = nullptr;

    void Key(int key, const QString& why) {
        QWidget* target = Target(win_.get());
        QVERIFY2(target, qPrintable(why));
        QTest::keyClick(target, Qt::Key(key));
    }
    // Presses Tab until the focus is on a control that fits; false after `most` presses.
    bool TabTo(const std::function<bool(QWidget*)>& fits, int most = 300) {
        for (int i = 0; i <= most; ++i) {
            QWidget* focus = Target(win_.get());
            if (focus && fits(focus))
                return true;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        return false;
    }
    // Presses Down (unfolding segments on the way with Right) until the focus is on the row.
    bool ArrowTo(QWidget* row) {
        for (int i = 0; i < 60; ++i) {
            QWidget* focus = Target(win_.get());
            if (focus == row)
                return true;
            if (auto* head = qobject_cast<WSegHead*>(focus); head && !head->isAncestorOf(row)) {
                const bool folded = !row->isVisibleTo(win_->Side());
                if (folded && head->parentWidget()->isAncestorOf(row)) {
                    QTest::keyClick(focus, Qt::Key_Right);  // left to right: Right unfolds
                    continue;
                }
            }
            QTest::keyClick(focus, Qt::Key_Down);
        }
        return false;
    }
    // Moves the focus among a question's options with Down, which walks them in reading order
    // and comes round at the end.
    bool ArrowsTo(QAbstractButton* option) {
        for (int i = 0; i < 12 && Target(win_.get()) != option; ++i)
            QTest::keyClick(Target(win_.get()), Qt::Key_Down);
        return Target(win_.get()) == option;
    }
    WContent* Item(const QString& label) {
        const QByteArray id = IdOf(pub_->Entry(label));
        for (WContent* item : win_->Side()->Course()->Items())
            if (item->id == id)
                return item;
        return nullptr;
    }

private slots:
    void initTestCase() {
        pub_ = std::make_unique<StandInPublisher>();
        QVERIFY2(pub_->Ok(), qPrintable(pub_->Error()));
        BuildSettings b = BuildSettings::Compiled();
        b.app = QString("app.localhost:%1").arg(pub_->AppPort());
        BuildSettings::Set(b);
        QVERIFY(Server::TrustCa(pub_->CaPath()));
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
        settings_->SetLanguage("English");
        settings_->rtl = false;
        settings_->autonext = false;
    }
    void cleanupTestCase() {
        win_.reset();
        settings_.reset();
        Store::Close();
        pub_.reset();
    }

    void walk() {
        win_ = std::make_unique<Win>();
        auto engine = std::make_unique<FakeEngine>();
        engine_ = engine.get();
        win_->SetEngine(std::move(engine));
        win_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win_.get()));
        SCourses* library = win_->Side()->Courses();
        QVERIFY(library->Rows().isEmpty());

        // Add Course, with the code typed as it is read out: spaces for its dashes.
        QVERIFY(TabTo([](QWidget* w) { return qobject_cast<QPushButton*>(w) && w->objectName() == "add"; }));
        Key(Qt::Key_Return, "the welcome's Add Course");
        QTRY_VERIFY(qobject_cast<QLineEdit*>(Target(win_.get())));
        const QString code =
            pub_->Codes().value("packages").toArray().first().toObject().value("code").toString();
        QTest::keyClicks(Target(win_.get()), QString(code).replace('-', ' '));
        Key(Qt::Key_Return, "the code field");
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && !library->Rows().isEmpty(), 30000);
        // What a window manager does as the dialog closes.
        win_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win_.get()));

        // The course: Tab to its row, Enter opens it with the focus on its tree.
        QVERIFY(TabTo([](QWidget* w) { return qobject_cast<WCourse*>(w); }));
        Key(Qt::Key_Return, "the course row");
        QTRY_VERIFY_WITH_TIMEOUT(
            win_->Side()->Course() && win_->Side()->Course()->isVisible() && Item("colour/checkpoint"),
            30000);
        QTRY_VERIFY(win_->Side()->Course()->isAncestorOf(Target(win_.get())));

        // A lesson plays.
        WContent* lesson = Item("colour/welcome");
        QVERIFY(lesson);
        QVERIFY(ArrowTo(lesson));
        Key(Qt::Key_Return, "the lesson");
        QTRY_VERIFY(engine_->calls.contains("play " + lesson->name));
        QVERIFY(lesson->Active());

        // The article opens in the player area.
        WContent* article = Item("colour/article");
        QVERIFY(article);
        QVERIFY(ArrowTo(article));
        Key(Qt::Key_Space, "the article");
        QTRY_VERIFY(win_->Main()->TextPage()->isVisible());

        // The exam: opened from the tree, started, answered from its document, ended.
        auto* exam = qobject_cast<WExam*>(Item("colour/checkpoint"));
        QVERIFY(exam && !exam->passed);
        QVERIFY(ArrowTo(exam));
        Key(Qt::Key_Enter, "the exam");
        MExam* page = win_->Main()->ExamPage();
        QTRY_VERIFY(page->isVisible());
        QVERIFY(TabTo([page](QWidget* w) { return w == page->StartButton(); }));
        Key(Qt::Key_Return, "Start");
        QTRY_VERIFY_WITH_TIMEOUT(exam->running && !page->Questions().isEmpty(), 20000);
        const QJsonArray questions = pub_->Entry("colour/checkpoint").value("items").toArray();
        QCOMPARE(page->Questions().size(), questions.size());
        for (int i = 0; i < questions.size(); ++i) {
            WQuestion* question = page->Questions()[i];
            // The first option of the document is the right one; where it shows is the page's.
            const QString right = Plain(questions[i].toObject().value("opts").toArray().first().toString());
            QAbstractButton* target = nullptr;
            for (QAbstractButton* option : question->group->buttons())
                if (OptionText(option) == right)
                    target = option;
            QVERIFY2(target, qPrintable(right));
            QVERIFY(TabTo([question](QWidget* w) {
                return question->group->buttons().contains(qobject_cast<QAbstractButton*>(w));
            }));
            QVERIFY2(ArrowsTo(target), qPrintable(right));
            if (!target->isChecked())
                Key(Qt::Key_Space, "the right option");
            QVERIFY(target->isChecked());
        }
        QVERIFY(TabTo([page](QWidget* w) { return w == page->EndButton(); }));
        Key(Qt::Key_Return, "End");
        QTRY_VERIFY_WITH_TIMEOUT(exam->passed, 20000);
    }
};

QX_TEST_MAIN(TestKeysE2e)
#include "tst_keys_e2e.moc"
