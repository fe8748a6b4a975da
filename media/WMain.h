#pragma once

#include <QDir>
#include <QPixmap>
#include <QWidget>

class FrameSlot;
class MError;
class MExam;
class MText;
class MImage;
class MLoad;
class MVideo;
class QLabel;
class WFoot;
class WExam;
class WText;

// The player area: what the learner looks at beside the sidebar. Today it holds the course
// cover and the loading and error overlays, each laid over the whole area; the picture and the
// controls grow here.
class WMain : public QWidget {
    Q_OBJECT
public:
    explicit WMain(QWidget* parent = nullptr);

    // Shows the loading overlay (and takes the error away).
    void Loading(double progress, const QString& text);
    // Shows the error overlay for a code (0 hides it) and takes the loading overlay away.
    void ShowError(int code, int systemCode, const QString& text);
    // The course cover: a picture file name in the course's data folder; none hides it.
    void SetCourse(const QString& picture, const QDir& data);
    // The video surface the settings ask for (GPU or CPU, and the quality), made anew only when
    // one of them changed since the current one was made.
    void PrepareSurface(bool gpu, bool hardware, int quality);
    // A media item started: the surface shows for a picture of that size, fitted to the area;
    // an audio item shows its picture (a name in the course's data folder) instead.
    void Started(int width, int height, const QString& picture = QString());
    // Where the player thread leaves pictures for the surface.
    FrameSlot* Pictures() const { return pictures_; }
    MVideo* Surface() const { return surface_; }

    // The controls show again and their hiding count starts over (reset), or count one more tick.
    void Chrome(bool reset);
    // The toggle-sidebar button's picture follows whether the sidebar is open.
    void SidebarShown(bool open);

    // An exam or an article takes the area; HidePages takes either away (an exam keeps its page).
    void ShowExam(WExam* exam);
    void ShowText(WText* text);
    void HidePages();
    MExam* ExamPage() const { return exam_; }
    MText* TextPage() const { return text_; }

    WFoot* Foot() const { return foot_; }
    MError* ErrorOverlay() const { return error_; }
    MImage* Image() const { return image_; }
    MLoad* LoadOverlay() const { return load_; }
    QLabel* Cover() const { return cover_; }

signals:
    // The error overlay's buttons.
    void RetryClicked();
    void RedownloadClicked();
    void ExamClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitCover();
    void FitSurface();
    void ShowPicture();

    MError* error_;
    MLoad* load_;
    QLabel* cover_;
    QPixmap coverPicture_;  // the course cover at its own size; the label shows it fitted
    FrameSlot* pictures_;
    MVideo* surface_ = nullptr;
    QWidget* surfaceWidget_ = nullptr;  // the same object as surface_
    int surfaceMade_ = -1;              // the settings the surface was made with, packed
    QSize video_;                       // the playing picture's size; empty for none
    WFoot* foot_;
    MImage* image_;
    int ticks_ = 0;  // seconds since the controls were last asked for
    MExam* exam_;
    MText* text_;
};
