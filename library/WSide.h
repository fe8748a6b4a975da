#pragma once

#include <QDir>
#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

class BButton;
class Captions;
class QVBoxLayout;
class SCourse;
class SCourses;
class SNotes;
class SSettings;
class STranscript;
class WPane;

// The panel beside the player: shows one library screen at a time.
class WSide : public QFrame {
    Q_OBJECT
public:
    // Creates the course list and shows it.
    explicit WSide(QWidget* parent = nullptr);
    // Second stage, right after construction: the download list, settings and course screens.
    void Build();

    void ShowCourses();
    // The open course's notes over its tree; their back button returns to the tree.
    void ShowNotes();
    // Back from the screen shown to the one it was opened from; false on the course list and on
    // the course tree, which have none to go back to.
    bool Back();
    void ShowDownloads();
    void ShowSettings();
    // The playing item's transcript in place of the course tree, and back.
    void ShowTranscript();
    void HideTranscript();
    // The captions the transcript lists; its button in the course's head shows while there are any.
    void SetCaptions(Captions* captions);
    // The course screen with the course's tree; made is called once all its rows exist.
    void ShowCourse(const QDir& folder, const QJsonObject& info, const QJsonArray& content,
                    const QJsonObject& user, std::function<void()> made = {});

    SCourses* Courses() const { return courses_; }
    SCourse* Course() const { return course_; }
    SNotes* Notes() const { return notes_; }
    WPane* Downloads() const { return downloads_; }
    SSettings* SettingsPane() const { return settings_; }
    STranscript* Transcript() const { return transcript_; }
    BButton* TranscriptButton() const { return transcriptButton_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // The focus is on a control of the sidebar.
    bool HoldsKeys() const;
    // Moves the focus into screen, shown now, when keys says the learner was here by keys: its
    // first row, else its first control, else its back button.
    void FocusScreen(WPane* screen, bool keys);

    QVBoxLayout* layout_;
    bool keys_ = false;             // the focus was last in the sidebar while it was enabled
    QPointer<WPane> pendingFocus_;  // takes the focus once the sidebar is enabled again
    SCourses* courses_;
    // The download list is a plain pane when the window offers none.
    WPane* downloads_ = nullptr;
    SSettings* settings_ = nullptr;
    SCourse* course_ = nullptr;
    SNotes* notes_ = nullptr;
    STranscript* transcript_ = nullptr;
    BButton* transcriptButton_ = nullptr;
};
