#pragma once

#include <QLabel>

// A picture that keeps its proportions at whatever width the layout gives it.
class LImage : public QLabel {
    Q_OBJECT
public:
    explicit LImage(const QPixmap& picture, QWidget* parent = nullptr);
    // Shows picture in place of the one before (a picture read on a worker thread arrives late).
    void SetPicture(const QPixmap& picture);

    int PictureWidth() const { return width_; }
    int PictureHeight() const { return height_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int width_ = 0;
    int height_ = 0;
};
