/*
 * Exercises WDialog through its public calls: SetMessage puts a word-wrapped label in as the
 * content and can show the dialog, AddButton returns the dialog so buttons chain into one row, and
 * SetTitle reveals a heading label. Each test builds its own dialog, on the stack or on the heap
 * where a button click must delete it. The tests check the height before and after layout, the
 * button geometry, that Enter clicks nothing, deferred deletion, centring on the parent window,
 * and dragging by mouse events sent straight to the dialog.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/TestMain.h"
#include "widgets/WDialog.h"

namespace {
// Twelve copies of a 64-character sentence, 768 characters in all, so the label cannot fit on one
// line at any width the dialog takes.
const QString kLongText =
    QString("A message long enough to wrap over several lines of the dialog. ").repeated(12);
}

class TestWDialog : public QObject {
    Q_OBJECT
private slots:
    // Rows cross short and long text with whether SetMessage shows the dialog, so the unopened
    // long case shows that height ignores text length until layout.
    void messageHeight_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("open");
        QTest::newRow("short, not opened") << "Hi" << false;
        QTest::newRow("long, not opened") << kLongText << false;
        QTest::newRow("long, opened") << kLongText << true;
    }
    void messageHeight() {
        QFETCH(QString, text);
        QFETCH(bool, open);
        // Built on the heap because SetMessage with open true shows it; no button is clicked, so
        // it is deleted by hand at the end.
        auto* d = new WDialog;
        d->SetMessage(text, open);
        auto* label = qobject_cast<QLabel*>(d->Content());
        QVERIFY(label);
        // SetMessage wraps the text in a div element, so the comparison adds the same wrapper.
        QCOMPARE(label->text(), "<div>" + text + "</div>");
        QVERIFY(label->wordWrap());
        if (open) {
            // Laid out and wrapped: the dialog fits the whole message.
            QVERIFY(d->isVisible());
            // Taller than the 120 pixels of an unopened dialog, and equal minimum and maximum fix
            // the height to the wrapped message.
            QVERIFY(d->height() > 160);
            QCOMPARE(d->minimumHeight(), d->maximumHeight());
        } else {
            // Not laid out yet, so only the label's minimum counts, however long the text.
            QVERIFY(!d->isVisible());
            QCOMPARE(d->height(), 120);
        }
        delete d;
    }

    void buttonsInOrderWithOnePixelGap() {
        WDialog d;
        int ran = 0;
        // AddButton returns the dialog, which lets the second call chain onto the first.
        d.AddButton("First", [&ran] { ran = 1; })->AddButton("Second", [&ran] { ran = 2; });
        d.SetMessage("Choose", false);
        d.resize(400, 120);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // findChildren promises no order, so the two buttons are told apart by their text below.
        auto* btns = d.findChild<QFrame*>("btns");
        QVERIFY(btns);
        QList<QPushButton*> all = btns->findChildren<QPushButton*>();
        QCOMPARE(all.size(), 2);
        QPushButton* first = all[0]->text() == "First" ? all[0] : all[1];
        QPushButton* second = first == all[0] ? all[1] : all[0];
        // Left edge of the second minus right edge of the first is one pixel, e.g. a first button
        // at x 0 with width 199 puts the second at x 200.
        QCOMPARE(second->x() - (first->x() + first->width()), 1);
        QVERIFY(qAbs(first->width() - second->width()) <= 1);  // equal shares of the row
        QCOMPARE(first->y(), second->y());
        // Clicking runs the button's action and then hides the dialog; this one is on the stack,
        // so only hiding is checked.
        second->click();
        QCOMPARE(ran, 2);
        QVERIFY(!d.isVisible());
    }

    // Enter in a field of the dialog clicks no button: none is the default.
    void enterClicksNoButton() {
        WDialog d;
        auto* field = new QLineEdit;
        d.SetContent(field);
        int ran = 0;
        d.AddButton("Cancel", [&ran] { ran = 1; })
            ->AddButton(
                "Add", [&ran] { ran = 2; }, false);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        field->setFocus();
        // Neither autoDefault nor isDefault may be set, or Return in the line edit would press a
        // button.
        for (QPushButton* b : d.findChildren<QPushButton*>()) QVERIFY(!b->autoDefault() && !b->isDefault());
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        QCOMPARE(ran, 0);
        QVERIFY(d.isVisible());
    }

    void clickDeletesHeapDialogAfterAction() {
        // QPointer turns null once the dialog is destroyed, which is how the deferred deletion is
        // seen.
        QPointer<WDialog> d = new WDialog;
        bool ran = false;
        d->AddButton("OK", [&ran] { ran = true; })->SetMessage("Done", true);
        d->findChild<QPushButton*>()->click();
        QVERIFY(ran);
        QVERIFY(d);  // deletion is deferred until the event has been handled
        // QTRY_VERIFY spins the event loop until the deferred delete has run.
        QTRY_VERIFY(!d);
    }

    void centredOnParentWindow() {
        QWidget parent;
        parent.setGeometry(200, 150, 800, 500);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        auto* child = new QWidget(&parent);
        child->setGeometry(10, 10, 50, 50);
        // Given the small child widget, the dialog is still expected at the centre of the whole
        // parent window, in global coordinates.
        WDialog d(child);
        const QPoint parentCentre = parent.mapToGlobal(parent.rect().center());
        QCOMPARE(d.mapToGlobal(d.rect().center()), parentCentre);
    }

    void titleShowsHead() {
        WDialog d;
        auto* head = d.findChild<QLabel*>("head");
        QVERIFY(head->isHidden());
        d.SetTitle("Quorvex Language");
        QVERIFY(!head->isHidden());
        QCOMPARE(head->text(), QString("Quorvex Language"));
    }

    void dragMovesDialog() {
        WDialog d;
        d.SetMessage("Drag me", false);
        d.move(100, 100);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QPoint start = d.pos();
        const QPoint from = d.mapToGlobal(QPoint(20, 20));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), from, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&d, &press);
        // Each move carries the total offset from the press point, so the dialog ends at start
        // plus the last offset (30, 25), not the sum of both steps.
        for (const QPoint step : {QPoint(10, 5), QPoint(30, 25)}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), from + step, Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&d, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20), from + QPoint(30, 25),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &release);
        QCOMPARE(d.pos(), start + QPoint(30, 25));
        // After the release, moves no longer drag.
        QMouseEvent after(QEvent::MouseMove, QPointF(20, 20), from + QPoint(90, 90), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &after);
        QCOMPARE(d.pos(), start + QPoint(30, 25));
    }
};

QX_TEST_MAIN(TestWDialog)
#include "tst_wdialog.moc"
