#pragma once

#include <QFrame>
#include <QPixmap>

class QLabel;
class QPushButton;

// The overlay the player area lays over the picture when something fails: an icon, the
// message of the error code, and action buttons that may end with a help button.
class MError : public QFrame {
    Q_OBJECT
public:
    // Button set flags.
    enum Buttons { Foot = 1, Retry = 4, Redownload = 8, GoToExam = 16, AddCourse = 32 };

    explicit MError(QWidget* parent = nullptr);

    // Shows the overlay for an error code (app/core/ErrorCode.h); 0 hides it. Only an error
    // of the file itself offers to download it again: that deletes the file.
    void Show(int code, int detail, const QString& text);
    // FFmpeg step codes: of the sound's graph and commands (the device's format), and of the
    // file's own reading and decoding.
    static bool SoundStep(int code);
    static bool FileStep(int code);
    void ShowMessage(const QString& text, int buttons);
    void ShowHelp(const QString& text, const QString& anchor, int buttons, const QString& caption);
    void ShowUpdate(const QString& text);

    QLabel* Message() const { return message_; }
    QLabel* Icon() const { return icon_; }
    QWidget* FootBar() const { return foot_; }
    QPushButton* RetryButton() const { return retry_; }
    QPushButton* RedownloadButton() const { return redownload_; }
    QPushButton* ExamButton() const { return exam_; }
    QPushButton* AddCourseButton() const { return addCourse_; }
    QPushButton* HelpButton() const { return help_; }
    QString Anchor() const { return anchor_; }
    bool Yellow() const { return yellow_; }

private:
    QWidget* foot_;
    QLabel* message_;
    QLabel* icon_;
    QPushButton* redownload_;
    QPushButton* retry_;
    QPushButton* exam_;
    QPushButton* addCourse_;
    QPushButton* help_;
    QString anchor_;
    QPixmap red_;
    QPixmap yellowPicture_;
    bool yellow_ = false;
};
