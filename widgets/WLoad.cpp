/*
 * Draws an arc that grows, shrinks and turns, driven by a looping animation whose phase runs 0 to
 * 2 every two seconds plus an elapsed timer that adds rotation. SetValue starts both on its first
 * call below 1 and stops and hides the ring at 1 or more.
 */
#include "WLoad.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <utility>

WLoad::WLoad(QWidget* parent, int a, int b, int c, const QColor& ring, std::optional<QColor> background)
    : QWidget(parent), a_(a), b_(b), c_(c), ring_(ring), background_(std::move(background)) {
    hide();
    // Ring plus line width plus two pixels: a=50, b=8 gives 60 by 60, with Square() at offset 5.
    setFixedSize(a + b + 2, a + b + 2);
    animation_.setStartValue(0.0);
    animation_.setEndValue(2.0);
    animation_.setDuration(2000);
    animation_.setLoopCount(-1);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        phase_ = v.toDouble();
        update(Square());
    });
}

QRect WLoad::Square() const {
    return QRect((width() - a_) / 2, (height() - a_) / 2, a_, a_);
}

QString WLoad::Text() const {
    if (value_ <= 0)
        return {};
    // For example 0.456 shows as 46%.
    return QString("%1%").arg(std::lround(value_ * 100));
}

void WLoad::SetValue(double v) {
    value_ = v;
    if (v >= 1) {
        animation_.stop();
        hide();
        return;
    }
    if (animation_.state() != QAbstractAnimation::Running) {
        phase_ = 0;
        running_.start();
        animation_.start();
    }
    show();
    update();
}

void WLoad::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (background_)
        p.fillRect(event->rect(), *background_);
    p.setPen(QPen(ring_, b_, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const double ph = phase_;
    // Angles are in sixteenths of a degree and a negative span runs clockwise. Over the first
    // phase the start moves 225 degrees while the length grows from 45 to 315; over the second it
    // moves 495 more while shrinking to 45, ending at 720, two whole turns, so each loop joins the
    // next.
    const double d = ph <= 1 ? 225 * ph : 225 + 495 * (ph - 1);
    const double span = ph <= 1 ? 45 + 270 * ph : 315 - 270 * (ph - 1);
    const qint64 t = running_.isValid() ? running_.elapsed() : 0;
    // Elapsed time adds one sixteenth of a degree per two milliseconds, about 31 degrees a second.
    const int start = int(-double(t) / 2 - std::floor(16 * d));
    p.drawArc(Square(), start, int(std::floor(-16 * span)));
    const QString text = Text();
    if (!text.isEmpty()) {
        QFont f = p.font();
        f.setPixelSize(c_);
        f.setWeight(QFont::Bold);
        p.setFont(f);
        p.setPen(QColor("#FFF"));
        p.drawText(rect(), Qt::AlignCenter, text);
    }
}
