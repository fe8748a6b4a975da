#pragma once

#include <QLabel>

// A picture that keeps its proportions at whatever width the layout gives it.
class LImage : public QLabel {
    Q_OBJECT
public:
    explicit LImage(const QPixmap& picture, QWidget* parent = nullptr);

    int PictureWidth() const { return width_; }
    int PictureHeight() const { return height_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int width_;
    int height_;
};
