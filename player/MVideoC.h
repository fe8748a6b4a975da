#pragma once

#include <QRect>
#include <QWidget>

#include "player/MVideo.h"

// The CPU surface: draws frames the decoder has already scaled to their final size and
// converted to 32-bit RGB, without smoothing.
class MVideoC : public QWidget, public MVideo {
    Q_OBJECT
public:
    explicit MVideoC(QWidget* parent = nullptr);

    void Place(const QPoint& position, const QSize& size) override;
    void Start(int width, int height) override;
    void SetFrame(AVFrame* frame) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect rect_;
};
