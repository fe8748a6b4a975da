#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "player/MVideo.h"

// The GPU surface: uploads the decoder's planar YUV 4:2:0 frames as they are (each plane with
// its own line size) and turns them into RGB in a fragment shader, scaled by the card. OpenGL ES 2
// (ANGLE on Windows) cannot skip the padding at the end of a row without GL_EXT_unpack_subimage:
// there each plane's rows are first copied tight. QX_GL_TIGHT_ROWS=1 copies them everywhere.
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
    // A plane's rows as the upload reads them, width bytes each: the plane itself when it has
    // no padding or the context skips it (rowLength), else a copy in *tight, which is grown
    // only when too small.
    static const uint8_t* Rows(const uint8_t* plane, int lineSize, int width, int height, bool rowLength,
                               std::vector<uint8_t>* tight);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void ReleaseGL();

    const int quality_;
    GLuint textures_[3] = {0, 0, 0};  // Y, U, V
    bool rowLength_ = true;           // the context takes GL_UNPACK_ROW_LENGTH
    std::vector<uint8_t> tight_;      // the rows of a plane copied tight, without it
    std::unique_ptr<QOpenGLShaderProgram> program_;
};
