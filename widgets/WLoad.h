#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

// A spinning busy ring that can also show a percentage.
class WLoad : public QWidget {
    Q_OBJECT
public:
    // a: diameter, b: line width, c: text pixel size.
    WLoad(QWidget* parent, int a, int b, int c, const QColor& ring,
          std::optional<QColor> background = std::nullopt);

    // v >= 1 stops and hides the ring; below 1 it turns, showing v as a percentage when v > 0.
    void SetValue(double v);
    double Value() const { return value_; }
    bool Running() const { return animation_.state() == QAbstractAnimation::Running; }
    // The text painted in the middle, empty when none.
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect Square() const;

    const int a_, b_, c_;
    double value_ = 0;
    double phase_ = 0;
    QVariantAnimation animation_;
    QColor ring_;
    std::optional<QColor> background_;
    QElapsedTimer running_;  // the animation's running time, growing across repetitions
};
