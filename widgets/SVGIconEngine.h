#pragma once

#include <QByteArray>
#include <QIconEngine>

// An icon drawn from SVG text held in memory, so a picture can change (the volume's waves)
// without a file per state.
class SVGIconEngine : public QIconEngine {
public:
    explicit SVGIconEngine(const QByteArray& svg) : svg_(svg) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override { return new SVGIconEngine(svg_); }

private:
    const QByteArray svg_;
};
