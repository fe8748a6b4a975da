#pragma once

#include <QDir>
#include <QFrame>
#include <QPixmap>

// What an audio item shows: its picture in the middle over a blurred, enlarged copy of itself.
class MImage : public QFrame {
    Q_OBJECT
public:
    explicit MImage(QWidget* parent = nullptr);

    // The folder picture names are found in (the course's data folder).
    void SetFolder(const QDir& folder) { folder_ = folder; }
    // Shows the picture of that name, or hides when there is none or it cannot be read. A
    // large picture is read on a worker thread and shows once it is ready.
    void SetImage(const QString& name);
    // Hiding also drops a picture still being read.
    void setVisible(bool visible) override;

    const QPixmap& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Take(const QImage& image);

    QDir folder_;
    int request_ = 0;  // the picture asked for last; earlier ones arriving late are dropped
    QPixmap picture_;
    QPixmap blurred_;
};
