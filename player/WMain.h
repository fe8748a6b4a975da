#pragma once

#include <QDir>
#include <QList>
#include <QWidget>

#include "overlays/MNext.h"

class BButton;
class Captions;
class FrameSlot;
class MCaption;
class QMenu;
class QTimer;
class MError;
class MExam;
class MText;
class MImage;
class MLoad;
class MVideo;
class WExam;
class WFoot;
class WText;
class WHead;
class WLogo;

// The player area: what the learner looks at beside the sidebar. From the bottom up: the video
// surface, the idle logo, the audio picture, the loading overlay, the caption, the article and
// exam views,
// the toggle-sidebar button, the error overlay and the controls, with the title bar on top.
// It decides which of them shows, where each lies, and when the bars step aside.
class WMain : public QWidget {
    Q_OBJECT
public:
    explicit WMain(QWidget* parent = nullptr);

    // A course opened: its picture (a name in its data folder) shows while nothing plays.
    void SetCourse(const QString& picture, const QDir& data);
    // The course's picture has been fetched: it shows unless something else is on screen.
    void PictureArrived(const QString& picture);
    // The video surface the settings ask for (GPU or CPU, and the quality), made anew only when
    // one of them changed since the current one was made.
    void PrepareSurface(bool gpu, bool hardware, int quality);
    // Everything over the picture goes, the surface too; the controls may not show.
    void HideAll();
    // A media item started: the surface shows for a picture of that size, fitted to the area;
    // an audio item (width 0) shows its picture, or the course's, instead. The controls may show.
    void Started(int width, int height, const QString& picture = QString());
    // Shows the loading overlay (and takes the logo and the error away); 1 ends it.
    void Loading(double progress, const QString& text);
    // Shows the error overlay for a code over an emptied area; code 0 only takes the overlays
    // (error and loading) away.
    void ShowError(int code, int systemCode, const QString& text);
    // A short word on playback that stops nothing (the sound went to another device): shown at
    // the top for a few seconds and told to screen readers.
    void ShowNotice(const QString& text);
    // After an item closed: the course picture alone.
    void ShowPicture();
    // Nothing open: the logo.
    void Stop();
    // A view of another kind laid over the whole area (an article, an exam), beneath the error
    // overlay and the controls; it is hidden with everything else.
    void AddView(QWidget* view);
    // Shows one such view alone, with the toggle-sidebar button and the bars.
    void ShowView(QWidget* view);
    // The exam page or the article view takes the area below the title bar, which stays shown
    // with the window's buttons; HidePages takes either away (an exam keeps its state).
    void ShowExam(WExam* exam);
    void ShowText(WText* text);
    void HidePages();
    // The card offered when a lesson ends (what follows it: a lesson, an exam, or the end).
    void ShowNext(MNext::Mode mode, const QString& name);
    // The captions button: a menu of the tracks when there are several, else on and off.
    void CaptionsClicked();
    // The menu of an item's caption tracks, "Off" first; choosing an entry applies it.
    QMenu* CaptionMenu(QWidget* parent);
    MExam* ExamPage() const { return exam_; }
    MNext* NextCard() const { return next_; }
    MText* TextPage() const { return text_; }

    // The bars show again and their count starts over (reset), or one more quiet second is
    // counted: the third hides them, and the pointer too in full screen.
    void Chrome(bool reset);
    // Which picture the sidebar buttons show: where the sidebar lies (below the player when
    // narrow) and whether it is open.
    void SidebarSide(bool narrow);
    void SidebarShown(bool open);

    // Where the player thread leaves pictures for the surface.
    FrameSlot* Pictures() const { return pictures_; }
    // The playing item's captions, which the caption over the picture shows.
    Captions* CaptionsModel() const { return captions_; }
    MCaption* Caption() const { return caption_; }
    MCaption* Notice() const { return notice_; }
    MVideo* Surface() const { return surface_; }
    QWidget* SurfaceWidget() const { return surfaceWidget_; }
    WHead* Head() const { return head_; }
    WLogo* Logo() const { return logo_; }
    WFoot* Foot() const { return foot_; }
    BButton* SideButton() const { return side_; }
    MError* ErrorOverlay() const { return error_; }
    MImage* Image() const { return image_; }
    MLoad* LoadOverlay() const { return load_; }
    bool ControlsAllowed() const { return controls_; }
    // The open course's data folder, where the views find their pictures.
    const QDir& DataFolder() const { return data_; }

signals:
    // The error overlay's buttons.
    void RetryClicked();
    void RedownloadClicked();
    void ExamClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void FitSurface();
    void TakePicture();
    void ShowSideIcons();
    void ShowCaption();
    void PlaceCaption();
    void PlaceNotice();

    bool ready_ = false;
    bool narrow_ = false;
    bool sideOpen_ = true;
    bool controls_ = false;  // a media item is on screen: the controls may show
    QSize video_{1280, 720};
    int ticks_ = 0;    // quiet seconds since the bars were last asked for
    QString picture_;  // the course's picture, shown while nothing plays
    QDir data_;
    MVideo* surface_ = nullptr;
    QWidget* surfaceWidget_ = nullptr;  // the same object as surface_
    int surfaceMade_ = -1;              // the settings the surface was made with, packed
    WLogo* logo_;
    WHead* head_;
    MImage* image_;
    MLoad* load_;
    MCaption* caption_;
    MCaption* notice_;
    QTimer* noticeTimer_;
    Captions* captions_;
    QList<QWidget*> views_;
    BButton* side_;
    MError* error_;
    WFoot* foot_;
    FrameSlot* pictures_;
    MExam* exam_;
    MText* text_;
    MNext* next_;
};
