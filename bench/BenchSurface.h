#pragma once

#include <QWidget>

struct AVFrame;

// A CPU video surface for measuring: keeps the last painted RGB frame and draws it as it is,
// the way the program's CPU surface does.
class BenchSurface : public QWidget {
    Q_OBJECT
public:
    explicit BenchSurface(QWidget* parent = nullptr);
    ~BenchSurface() override;

    void Frame(AVFrame* frame);  // takes ownership
    int frames = 0;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AVFrame* frame_ = nullptr;
};
