#pragma once

#include <QColor>
#include <QList>
#include <QSlider>

#include "engine/MediaItem.h"

// A thin horizontal bar: the downloaded part, the played part, and a two-pixel gap at every
// chapter start. A click lands where it is made, but never beyond the downloaded part.
class WSlider : public QSlider {
    Q_OBJECT
public:
    WSlider(int minimum, int maximum, int value, QWidget* parent = nullptr);

    // The playable part: seconds of the maximum (all of it at construction).
    void SetDownloaded(int seconds);
    double Downloaded() const { return fraction_; }
    void SetChapters(const QList<MediaChapter>& chapters);
    const QList<MediaChapter>& Chapters() const { return chapters_; }

    // The bar's colours.
    static const QColor kBackground, kDownloaded;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QList<MediaChapter> chapters_;
    QColor played_;
    double fraction_ = 1.0;
};
