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
    // Shows the picture of that name, or hides when there is none or it cannot be read.
    void SetImage(const QString& name);

    const QPixmap& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDir folder_;
    QPixmap picture_;
    QPixmap blurred_;
};
