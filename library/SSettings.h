#pragma once

#include <atomic>

#include "widgets/WPane.h"

class BButton;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

// The sidebar screen on which the user changes the stored settings. Each control starts from
// the settings record and stores its key the moment it changes.
class SSettings : public WPane {
    Q_OBJECT
public:
    // Built once by the sidebar; reaches the download manager through the window that holds it.
    explicit SSettings(QWidget* parent = nullptr);

    BButton* HelpButton() const { return help_; }
    QComboBox* LanguageBox() const { return lang_; }
    QCheckBox* ContinueBox() const { return cont_; }
    QCheckBox* PauseBox() const { return pause_; }
    QCheckBox* NextBox() const { return next_; }
    QComboBox* FromBox() const { return from_; }
    QComboBox* TillBox() const { return till_; }
    QSlider* BufferSlider() const { return buffer_; }
    QLabel* BufferLabel() const { return bufferLabel_; }
    QCheckBox* LowBox() const { return low_; }
    QCheckBox* GpuBox() const { return gpu_; }
    QRadioButton* QualityButton(int quality) const { return quality_[quality - 1]; }
    QComboBox* DeviceBox() const { return device_; }
    QComboBox* SampleTypeBox() const { return sampleType_; }
    QComboBox* SampleRateBox() const { return sampleRate_; }
    QCheckBox* MonoBox() const { return mono_; }
    QCheckBox* AmplifyBox() const { return amplify_; }
    QPushButton* ResetButton() const { return reset_; }

signals:
    // The night download window, (-1, 0) when it is off.
    void Schedule(int from, int till);

private:
    void InitGeneral(QFormLayout* form);
    void InitNight(QFormLayout* form);
    void InitNetwork(QFormLayout* form);
    void InitVideo(QFormLayout* form);
    void InitAudio(QFormLayout* form);
    void InitActions(QFormLayout* form);
    QLabel* Section(QFormLayout* form, const QString& title);
    // A check box that keeps the field and its key in step with it.
    template <typename T>
    QCheckBox* Check(QFormLayout* form, const QString& text, std::atomic<T>& field, const char* key);
    QComboBox* Combo();

    void FromChosen(int index);
    void TillChosen(int index);
    void LanguageChosen(int index);
    void SetBufferLabel(int value);
    void AskReset();

    // The start hour of the night window the manager was last told; -1 off.
    int start_ = -1;

    BButton* help_;
    QComboBox* lang_ = nullptr;
    QCheckBox* cont_ = nullptr;
    QCheckBox* pause_ = nullptr;
    QCheckBox* next_ = nullptr;
    QComboBox* from_ = nullptr;
    QComboBox* till_ = nullptr;
    QSlider* buffer_ = nullptr;
    QLabel* bufferLabel_ = nullptr;
    QCheckBox* low_ = nullptr;
    QCheckBox* gpu_ = nullptr;
    QRadioButton* quality_[3] = {};
    QComboBox* device_ = nullptr;
    QComboBox* sampleType_ = nullptr;
    QComboBox* sampleRate_ = nullptr;
    QCheckBox* mono_ = nullptr;
    QCheckBox* amplify_ = nullptr;
    QPushButton* reset_ = nullptr;
};
