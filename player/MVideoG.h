#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <memory>

#include "player/MVideo.h"

// The GPU surface: uploads the decoder's planar YUV 4:2:0 frames as they are (each plane with
// its own line size) and turns them into RGB in a fragment shader, scaled by the card.
class MVideoG : public QOpenGLWidget, protected QOpenGLFunctions, public MVideo {
    Q_OBJECT
public:
    // quality: the "vquality" setting, which picks the shader precision on OpenGL ES.
    explicit MVideoG(int quality, QWidget* parent = nullptr);
    ~MVideoG() override;

    void Place(const QPoint& position, const QSize& size) override;
    void Start(int width, int height) override;
    void SetFrame(AVFrame* frame) override;

    // The fragment shader's text for a context kind and quality.
    static QString FragmentShader(bool gles, int quality);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void ReleaseGL();

    const int quality_;
    GLuint textures_[3] = {0, 0, 0};  // Y, U, V
    std::unique_ptr<QOpenGLShaderProgram> program_;
};
