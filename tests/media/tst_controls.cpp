/*
 * Tests the player's controls. The time label's formats and its switch to remaining time are
 * checked, as are the position slider's colours and its limit at the downloaded end. The volume
 * control's mute and wave icon, the widening of hover sliders, the rate label and the footer's
 * following of an item are also covered. The test case opens a fresh data folder and store once
 * and keeps one Settings object for all tests.
 */
#include <QLabel>
#include <QSignalSpy>

#include "common/TestMain.h"
#include "core/BuildSettings.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "player/LTime.h"
#include "player/WFoot.h"
#include "player/WGain.h"
#include "player/WRate.h"
#include "widgets/BButton.h"
#include "widgets/WSlider.h"

namespace {
// The colour of the bar's upper row at a column.
QColor BarAt(WSlider& slider, int x) {
    // grab renders the widget offscreen. The row just above the middle is the bar's upper row.
    return slider.grab().toImage().pixelColor(x, slider.height() / 2 - 1);
}

MediaItem Item(const QString& name, int duration, QList<MediaChapter> chapters = {}) {
    MediaItem item;
    item.name = name;
    item.duration = duration;
    item.chapters = chapters;
    return item;
}
}  // namespace

class TestControls : public QObject {
    Q_OBJECT
    std::unique_ptr<Settings> settings_;

private slots:
    void initTestCase() {
        TestEnv::FreshDataFolder();
        QVERIFY(Store::Open());
        settings_ = std::make_unique<Settings>();
    }
    void cleanupTestCase() {
        settings_.reset();
        Store::Close();
    }

    void timeText_data() {
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("remaining");
        // The format depends on the duration: seconds below a minute, m:ss below ten minutes,
        // mm:ss below an hour, and h:mm:ss from an hour on. Remaining time is stored with a minus
        // sign.
        QTest::newRow("under a minute") << 45 << 7 << "07/45"
                                        << "-38/45";
        QTest::newRow("under ten minutes") << 300 << 65 << "1:05/5:00"
                                           << "-3:55/5:00";
        QTest::newRow("under an hour") << 750 << 425 << "07:05/12:30"
                                       << "-05:25/12:30";
        QTest::newRow("hours") << 7200 << 3661 << "1:01:01/2:00:00"
                               << "-0:58:59/2:00:00";
        // Past the end the remaining time stops at zero rather than going negative.
        QTest::newRow("past the end") << 45 << 50 << "50/45"
                                      << "-00/45";
    }
    void timeText() {
        QFETCH(int, duration);
        QFETCH(int, position);
        QFETCH(QString, text);
        QFETCH(QString, remaining);
        LTime time;
        // Before any duration is set, the label shows the hour format at zero.
        QCOMPARE(time.text(), QString("00:00:00"));
        time.SetDuration(duration);
        time.SetPosition(position);
        QCOMPARE(time.text(), text);
        // Each click switches between elapsed and remaining time.
        QTest::mouseClick(&time, Qt::LeftButton);
        QCOMPARE(time.text(), remaining);
        QTest::mouseClick(&time, Qt::LeftButton);
        QCOMPARE(time.text(), text);
    }

    // Played, downloaded and the rest, with a two-pixel gap at a chapter start.
    void sliderDrawing() {
        // With 1000 pixels over 0 to 100, a unit is ten pixels. Played ends at 300, downloaded at
        // 600, and the chapter at 50 leaves a gap at columns 499 and 500.
        WSlider slider(0, 100, 30);
        slider.resize(1000, 20);
        slider.SetDownloaded(60);
        slider.SetChapters({{"one", 0}, {"two", 50}});
        const QColor played(BuildSettings::Get().accent);
        const QList<QColor> bar{played, WSlider::kDownloaded, WSlider::kBackground};
        QCOMPARE(BarAt(slider, 150), played);
        QCOMPARE(BarAt(slider, 498), WSlider::kDownloaded);
        // These two columns must match none of the three bar colours.
        QVERIFY(!bar.contains(BarAt(slider, 499)));
        QVERIFY(!bar.contains(BarAt(slider, 500)));
        QCOMPARE(BarAt(slider, 501), WSlider::kDownloaded);
        QCOMPARE(BarAt(slider, 599), WSlider::kDownloaded);
        // Column 600 is skipped because it is the boundary between downloaded and the rest.
        QCOMPARE(BarAt(slider, 601), WSlider::kBackground);
        QCOMPARE(BarAt(slider, 999), WSlider::kBackground);
        QVERIFY(!bar.contains(BarAt(slider, 0)));  // a chapter at 0 leaves a gap at the left end
        QCOMPARE(BarAt(slider, 1), played);
    }

    // A click lands where it is made, but never where nothing has arrived yet.
    void sliderClicks() {
        WSlider slider(0, 100, 0);
        slider.resize(1000, 20);
        slider.SetDownloaded(50);
        QSignalSpy moved(&slider, &QSlider::valueChanged);
        // Column 700 is value 70, beyond the downloaded 50, so the click changes nothing and emits
        // no signal.
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(700, 10));
        QCOMPARE(moved.count(), 0);
        QCOMPARE(slider.value(), 0);
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(300, 10));
        QCOMPARE(moved.count(), 1);
        // Column 300 is about 30; the tolerance of 2 allows for the handle's width in the mapping.
        QVERIFY2(qAbs(slider.value() - 30) <= 2, qPrintable(QString::number(slider.value())));
    }

    // A drag stops at the end of what has arrived, however far the pointer goes.
    void sliderDragStopsAtTheDownloadedEnd() {
        WSlider slider(0, 100, 0);
        slider.resize(1000, 20);
        slider.SetDownloaded(50);
        slider.show();
        const auto send = [&slider](QEvent::Type type, int x, Qt::MouseButtons buttons) {
            // Events are sent straight to the widget. buttons is the state after the event, so a
            // release passes NoButton.
            QMouseEvent e(type, QPointF(x, 10), slider.mapToGlobal(QPoint(x, 10)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
            QApplication::sendEvent(&slider, &e);
        };
        send(QEvent::MouseButtonPress, 100, Qt::LeftButton);
        QVERIFY(slider.isSliderDown());
        // Column 900 would be 90, but the position is held between 48 and 50.
        send(QEvent::MouseMove, 900, Qt::LeftButton);
        QVERIFY2(slider.sliderPosition() >= 48 && slider.sliderPosition() <= 50,
                 qPrintable(QString::number(slider.sliderPosition())));
        send(QEvent::MouseButtonRelease, 900, Qt::NoButton);
        QVERIFY(slider.value() <= 50);
    }

    void muteAndWaves() {
        WGain gain;
        gain.Step(30, false);
        QCOMPARE(gain.Slider()->value(), 30);
        gain.Mute()->click();
        // Muting drops the value to 0.
        QCOMPARE(gain.Slider()->value(), 0);
        gain.Mute()->click();
        // Unmuting restores 50, not the value that was set before muting.
        QCOMPARE(gain.Slider()->value(), 50);  // not back to 30
        gain.Step(-5, true);
        QCOMPARE(gain.Slider()->value(), 45);
        // Per the checks, the two waves differ by one opacity step: 2 and 1 at 100, 1.5 and 0.5 at
        // 75, 1 and 0 at 50. At 0, both are -1.
        QCOMPARE(gain.IconText(0).count("opacity: -1;"), 2);  // no wave shows
        QVERIFY(gain.IconText(100).contains("opacity: 2;") && gain.IconText(100).contains("opacity: 1;"));
        QVERIFY(gain.IconText(75).contains("opacity: 1.5;") && gain.IconText(75).contains("opacity: 0.5;"));
        QVERIFY(gain.IconText(50).contains("opacity: 1;") && gain.IconText(50).contains("opacity: 0;"));
    }

    // The slider shows, with room for it, only while the pointer is over the control.
    void hoverShowsTheSlider() {
        WGain gain;
        WRate rate;
        // Gain is 42 pixels wide at rest and rate 36; both widen to 170 while the pointer is
        // inside.
        for (auto [control, narrow] : {std::pair<WHoverSlider*, int>{&gain, 42}, {&rate, 36}}) {
            control->show();
            QCOMPARE(control->width(), narrow);
            QVERIFY(!control->Slider()->isVisible());
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(control, &enter);
            QCOMPARE(control->width(), 170);
            QVERIFY(control->Slider()->isVisible());
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(control, &leave);
            QCOMPARE(control->width(), narrow);
            QVERIFY(!control->Slider()->isVisible());
        }
    }

    void rateLabel() {
        WRate rate;
        QCOMPARE(rate.Label()->text(), QString("1.0x"));
        // (35 + 5) / 10 is 4.0 and (0 + 5) / 10 is 0.5, so slider values 0 to 35 show as rates
        // 0.5x to 4.0x.
        rate.ShowRate((35 + 5) / 10.0);
        QCOMPARE(rate.Label()->text(), QString("4.0x"));
        rate.ShowRate((0 + 5) / 10.0);
        QCOMPARE(rate.Label()->text(), QString("0.5x"));
        // A step of 40 stops at 35, the value that shows 4.0x.
        rate.Step(40, false);
        QCOMPARE(rate.Slider()->value(), 35);
    }

    void footFollowsTheItem() {
        WFoot foot;
        // Counts value changes, so that following playback can be told apart from a seek.
        QSignalSpy seeks(foot.Slider(), &QSlider::valueChanged);
        foot.ShowItem(Item("<b>Light</b>", 600, {{"Start", 0}, {"Colour", 120}}));
        QCOMPARE(foot.Slider()->maximum(), 600);
        QCOMPARE(foot.Slider()->Downloaded(), 0.0);
        QVERIFY(foot.Title()->text().endsWith("<b>Light</b>"));
        // The name's markup shows as literal text.
        QCOMPARE(foot.Title()->textFormat(), Qt::PlainText);
        // 600 seconds is under an hour, so the mm:ss form is used.
        QCOMPARE(foot.Time()->text(), QString("00:00/10:00"));
        QVERIFY(foot.Chapter()->isHidden());

        // 130 is past the chapter starting at 120, so the chapter line names it.
        foot.SetPosition(130);
        QCOMPARE(foot.Slider()->value(), 130);
        QVERIFY(!foot.Chapter()->isHidden());
        QVERIFY(foot.Chapter()->text().endsWith("Colour"));
        foot.SetPosition(10);
        QVERIFY(foot.Chapter()->text().endsWith("Start"));
        QCOMPARE(seeks.count(), 0);  // following playback is no seek

        // An item without chapters hides the chapter line again.
        foot.ShowItem(Item("Sound", 45));
        // 45 seconds is under a minute, so only seconds show.
        QCOMPARE(foot.Time()->text(), QString("00/45"));
        foot.SetPosition(5);
        QVERIFY(foot.Chapter()->isHidden());

        // The button shows what a press will do: pause while playing, play otherwise.
        const auto shows = [&foot](const QString& name) {
            // Compares the rendered pixels, since two icons cannot be compared directly.
            const QSize size = foot.PlayButton()->iconSize();
            return foot.PlayButton()->icon().pixmap(size).toImage() ==
                   QIcon(":/img/" + name + ".svg").pixmap(size).toImage();
        };
        QVERIFY(shows("play") && !shows("pause"));
        foot.SetPlaying(true);
        QVERIFY(shows("pause") && !shows("play"));
        foot.SetPlaying(false);
        QVERIFY(shows("play"));
    }
};

QX_TEST_MAIN(TestControls)
#include "tst_controls.moc"
