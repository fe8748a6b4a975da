#include "MVideoG.h"

#include <QOpenGLContext>
#include <cstring>

namespace {
const char* const kVertex =
    "attribute vec4 vIn;attribute vec2 tIn;varying vec2 tOut;void main(void) {gl_Position = vIn;tOut = tIn;}";
// The matrix is column-major: R = 1.2 Y' + 1.6 V', G = 1.2 Y' - 0.40 U' - 0.80 V', B = 1.2 Y' + 2.00 U'.
const char* const kFragment =
    "%1varying vec2 tOut;uniform sampler2D tY;uniform sampler2D tU;uniform sampler2D tV;void main(void) "
    "{vec3 "
    "yuv; vec3 rgb;yuv.x = texture2D(tY, tOut).r - 0.07;yuv.y = texture2D(tU, tOut).r - 0.5;yuv.z = "
    "texture2D(tV, tOut).r - 0.5;rgb = "
    "mat3(1.2,\t\t\t1.2,\t\t\t1.2,0,\t\t\t\t-0.40,\t\t2.00,1.6,\t\t\t-0.80,\t\t0) * "
    "yuv;gl_FragColor = vec4(rgb, 1);}";
const GLfloat kVertices[] = {-1, -1, 1, -1, -1, 1, 1, 1};
const GLfloat kTexture[] = {0, 1, 1, 1, 0, 0, 1, 0};  // the picture's first row at the top
}  // namespace

MVideoG::MVideoG(int quality, QWidget* parent) : QOpenGLWidget(parent), quality_(quality) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    lower();
}

MVideoG::~MVideoG() {
    // The base class destroys the context after this part of the object is gone: its notice
    // must not reach us then.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    makeCurrent();
    ReleaseGL();
    doneCurrent();
}

QString MVideoG::FragmentShader(bool gles, int quality) {
    const QString precision = quality == 3 ? "lowp" : quality == 2 ? "mediump" : "highp";
    return QString(kFragment).arg(gles ? QString("precision %1 float;").arg(precision) : QString());
}

void MVideoG::Place(const QPoint& position, const QSize& size) {
    setGeometry(QRect(position, size));
}

void MVideoG::Start(int width, int) {
    setVisible(width > 0);
    if (width > 0)
        SetFrame(nullptr);
}

void MVideoG::SetFrame(AVFrame* frame) {
    frame_.reset(frame);
    update();
}

const uint8_t* MVideoG::Rows(const uint8_t* plane, int lineSize, int width, int height, bool rowLength,
                             std::vector<uint8_t>* tight) {
    if (rowLength || lineSize == width)
        return plane;
    const size_t size = size_t(width) * height;
    if (tight->size() < size)
        tight->resize(size);
    for (int y = 0; y < height; ++y)
        std::memcpy(tight->data() + size_t(y) * width, plane + ptrdiff_t(y) * lineSize, width);
    return tight->data();
}

void MVideoG::initializeGL() {
    initializeOpenGLFunctions();
    const QOpenGLContext* gl = context();
    rowLength_ = (!gl->isOpenGLES() || gl->format().majorVersion() >= 3 ||
                  gl->hasExtension(QByteArrayLiteral("GL_EXT_unpack_subimage"))) &&
                 qEnvironmentVariableIntValue("QX_GL_TIGHT_ROWS") == 0;
    // The context goes before the widget when the window closes: free what lives in it first.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MVideoG::ReleaseGL, Qt::UniqueConnection);
    glEnable(GL_DEPTH_TEST);
    program_ = std::make_unique<QOpenGLShaderProgram>();
    program_->addShaderFromSourceCode(QOpenGLShader::Fragment,
                                      FragmentShader(context()->isOpenGLES(), quality_));
    program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertex);
    program_->bindAttributeLocation("vIn", 0);
    program_->bindAttributeLocation("tIn", 1);
    program_->link();
    program_->bind();
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kVertices);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kTexture);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glGenTextures(3, textures_);
    const char* samplers[] = {"tY", "tU", "tV"};
    for (int i = 0; i < 3; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, textures_[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        program_->setUniformValue(samplers[i], i);
    }
    glClearColor(0, 0, 0, 0);
}

void MVideoG::resizeGL(int width, int height) {
    glViewport(0, 0, width, height ? height : 1);
}

void MVideoG::paintGL() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The graph hands over 8-bit 4:2:0 only; anything else would be read as garbage.
    const bool readable =
        frame_ && (frame_->format == AV_PIX_FMT_YUV420P || frame_->format == AV_PIX_FMT_YUVJ420P);
    if (!readable || !program_) {
        glClearColor(0, 0, 0, 0);
        return;
    }
    // The attribute arrays point into our constants; Qt may have drawn with others since.
    program_->bind();
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kVertices);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kTexture);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 3; ++i) {
        const int w = i ? frame_->width / 2 : frame_->width;
        const int h = i ? frame_->height / 2 : frame_->height;
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, textures_[i]);
        // Rows are the plane's line size apart, wider than the picture when aligned.
        if (rowLength_)
            glPixelStorei(GL_UNPACK_ROW_LENGTH, frame_->linesize[i]);
        // The copy is read before glTexImage2D returns: one buffer serves every plane.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, w, h, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                     Rows(frame_->data[i], frame_->linesize[i], w, h, rowLength_, &tight_));
    }
    if (rowLength_)
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void MVideoG::ReleaseGL() {
    if (!textures_[0] || !context())
        return;
    glDeleteTextures(3, textures_);
    textures_[0] = textures_[1] = textures_[2] = 0;
    program_.reset();
}
