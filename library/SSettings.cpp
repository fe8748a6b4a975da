#include "SSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <algorithm>

#include "core/BuildSettings.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "library/Host.h"
#include "platform/Platform.h"
#include "widgets/BButton.h"
#include "widgets/Shell.h"
#include "widgets/WDialog.h"
#include "widgets/WSlider.h"
#include "widgets/WheelGuard.h"

namespace {
// The stored name that stands for the platform's default device.
const QString kDefaultDevice = "Default Output Device";
// Only the devices of this plugin realm are real outputs; others repeat them under other names.
const QString kDeviceRealm = "default";
const QStringList kSampleTypes = {"Float", "Int16", "Int32", "UInt8"};
const QList<int> kSampleRates = {48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
}  // namespace

SSettings::SSettings(QWidget* parent) : WPane(parent) {
    title_->setText(tr("Settings"));
    help_ = new BButton("help", tr("Settings Help"), 18, 30, 0, 0, headRow_);
    headRowLayout_->addWidget(help_);
    connect(help_, &QPushButton::clicked, this,
            [] { Platform::Get().OpenUrl(QUrl(Shell::HelpUrl("/player/help/setting"))); });

    // The window hands the night window on to the download manager.
    if (Host* host = Host::Of(parent))
        connect(this, &SSettings::Schedule, this, [host](int from, int till) { host->Schedule(from, till); });

    auto* form = new QFormLayout(content_);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setContentsMargins(15, 15, 15, 15);
    form->setHorizontalSpacing(15);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignLeft);
    // Labels run longer in some languages; a field that no longer fits beside its label goes
    // under it rather than past the sidebar's edge.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    InitGeneral(form);
    InitNight(form);
    InitNetwork(form);
    InitVideo(form);
    InitAudio(form);
    InitActions(form);
}

QLabel* SSettings::Section(QFormLayout* form, const QString& title) {
    auto* label = new QLabel(title, content_);
    label->setObjectName("sect");
    label->setContentsMargins(0, form->rowCount() == 0 ? 0 : 15, 0, 5);
    form->addRow(label);
    return label;
}

template <typename T>
QCheckBox* SSettings::Check(QFormLayout* form, const QString& text, std::atomic<T>& field, const char* key) {
    auto* box = new QCheckBox(text, content_);
    box->setChecked(field != 0);
    form->addRow(box);
    connect(box, &QCheckBox::toggled, this, [&field, key](bool on) {
        field = on;
        Settings::Get().StoreInt(key, on);
    });
    return box;
}

QComboBox* SSettings::Combo() {
    auto* combo = new QComboBox(content_);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Hours, rates and device names read left to right in every language.
    combo->setLayoutDirection(Qt::LeftToRight);
    // Scrolling down the screen turned every combo box under the pointer (Sample Type to UInt8).
    WheelGuard::Guard(combo);
    return combo;
}

void SSettings::InitGeneral(QFormLayout* form) {
    Settings& s = Settings::Get();
    Section(form, tr("General Settings"));
    lang_ = Combo();
    // Each language is offered in its own script; the record keeps its catalogue name.
    for (const QString& language : BuildSettings::Get().LanguageList())
        lang_->addItem(Shell::NativeName(language), language);
    lang_->setCurrentIndex(lang_->findData(s.plang));
    form->addRow(tr("Language"), lang_);
    lang_->setAccessibleName(tr("Language"));  // else its value would be read as its name
    connect(lang_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SSettings::LanguageChosen);
    cont_ = Check(form, tr("Continue Playback"), s.pcont, "pcont");
    pause_ = Check(form, tr("Pause on Focus Lost"), s.ppause, "ppause");
    next_ = Check(form, tr("Play Next Lesson"), s.autonext, "autonext");
}

void SSettings::InitNight(QFormLayout* form) {
    Section(form, tr("Night Download"));
    // Each entry carries the hour it stands for; "Off" is -1 as a start and 0 as an end.
    from_ = Combo();
    from_->addItem(tr("Off"), -1);
    for (int h = 0; h < 24; ++h) from_->addItem(QString::number(h), h);
    till_ = Combo();
    till_->addItem(tr("Off"), 0);
    till_->setEnabled(false);
    form->addRow(tr("From"), from_);
    from_->setAccessibleName(tr("From"));
    form->addRow(tr("Till"), till_);
    till_->setAccessibleName(tr("Till"));
    auto* note = new QLabel("<div>" + tr("Dl Warn.") + "</div>", content_);
    note->setWordWrap(true);
    form->addRow(note);

    // Unlike every other control, the start is set through its handler: that is what fills
    // "Till" and tells the download manager the stored window.
    connect(from_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SSettings::FromChosen);
    const int stored = Settings::Get().dlfrom;
    const int index = stored == -1 ? -1 : from_->findData(stored);
    if (index > 0) {
        from_->setCurrentIndex(index);
    } else {
        start_ = -1;
        emit Schedule(-1, 0);
    }
    connect(till_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SSettings::TillChosen);
}

void SSettings::FromChosen(int index) {
    Settings& s = Settings::Get();
    const int start = from_->itemData(index).toInt();
    s.dlfrom = start;
    s.StoreInt("dlfrom", start);
    till_->setEnabled(start != -1);
    if (start == -1) {
        start_ = -1;
        emit Schedule(-1, 0);
        return;
    }
    const QSignalBlocker block(till_);
    till_->clear();
    for (int h = start + 1; h <= 24; ++h) till_->addItem(QString::number(h), h);
    // A stored end at or before the new start (a window across midnight) moves up to the
    // first hour after it; one past midnight itself cannot be shown, so it stops there.
    const int end = qBound(start + 1, int(s.dltill), 24);
    s.dltill = end;
    s.StoreInt("dltill", end);
    till_->setCurrentIndex(till_->findData(end));
    start_ = start;
    emit Schedule(start, end);
}

void SSettings::TillChosen(int index) {
    Settings& s = Settings::Get();
    const int end = till_->itemData(index).toInt();  // "Off" is 0
    s.dltill = end;
    s.StoreInt("dltill", end);
    emit Schedule(start_, end);
}

void SSettings::InitNetwork(QFormLayout* form) {
    Settings& s = Settings::Get();
    Section(form, tr("Network Settings"));
    buffer_ = new WSlider(1, 99, s.pcache, content_);
    buffer_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buffer_->setLayoutDirection(Qt::LeftToRight);
    // The player's slider takes no focus; here the keys must reach it, and the wheel only once
    // it has the focus (scrolling past it set the buffer to 1 MB).
    WheelGuard::Guard(buffer_);
    bufferLabel_ = new QLabel(content_);
    // Fixed, so the slider stays put while the number changes; wide enough for the longest
    // number in the language's own word.
    bufferLabel_->ensurePolished();
    bufferLabel_->setFixedWidth(
        std::max(70, bufferLabel_->fontMetrics().horizontalAdvance(tr("Buffer") + " 99MB") + 2));
    SetBufferLabel(buffer_->value());
    form->addRow(bufferLabel_, buffer_);
    buffer_->setAccessibleName(tr("Buffer"));
    const auto store = [this] {
        Settings& s = Settings::Get();
        if (s.pcache == buffer_->value())
            return;
        s.pcache = buffer_->value();
        s.StoreInt("pcache", s.pcache);
    };
    connect(buffer_, &QSlider::valueChanged, this, [this, store](int value) {
        SetBufferLabel(value);
        // A drag stores once, on release; keys and the wheel store each step they make.
        if (!buffer_->isSliderDown() && QApplication::mouseButtons() == Qt::NoButton)
            store();
    });
    connect(buffer_, &QSlider::sliderReleased, this, store);
    low_ = Check(form, tr("Download Low Complexity File"), s.vlow, "vlow");
}

void SSettings::SetBufferLabel(int value) {
    bufferLabel_->setText(tr("Buffer") + " " + QString::number(value) + "MB");
}

void SSettings::InitVideo(QFormLayout* form) {
    Settings& s = Settings::Get();
    Section(form, tr("Video Settings"));
    gpu_ = Check(form, tr("Render Video Using GPU"), s.vgpu, "vgpu");
    auto* group = new QGroupBox(content_);
    group->setFlat(true);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(25);
    const QString names[3] = {tr("High"), tr("Medium"), tr("Low")};
    for (int q = 1; q <= 3; ++q) {
        auto* button = new QRadioButton(names[q - 1], group);
        // Never narrower than its text: the row goes under its label first.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->ensurePolished();  // measured in the style sheet's font
        button->setChecked(s.vquality == q);
        row->addWidget(button);
        quality_[q - 1] = button;
    }
    row->addStretch();
    form->addRow(tr("Quality"), group);
    for (int q = 1; q <= 3; ++q)
        connect(quality_[q - 1], &QRadioButton::toggled, this, [q](bool on) {
            if (!on)
                return;
            Settings& s = Settings::Get();
            s.vquality = q;
            s.StoreInt("vquality", q);
        });
}

void SSettings::InitAudio(QFormLayout* form) {
    Settings& s = Settings::Get();
    Section(form, tr("Audio Settings"));
    // Names the platform gives stay as they are; the words of our own are translated, and each
    // entry carries what is stored.
    device_ = Combo();
    device_->addItem(tr("Default Output Device"), kDefaultDevice);
    for (const QAudioDeviceInfo& device : Platform::Get().AudioDevices())
        if (device.realm() == kDeviceRealm && device_->findData(device.deviceName()) < 0)
            device_->addItem(device.deviceName(), device.deviceName());
    device_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    device_->setCurrentIndex(std::max(0, device_->findData(s.adevice)));
    form->addRow(tr("Device"), device_);
    device_->setAccessibleName(tr("Device"));
    connect(device_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        Settings& s = Settings::Get();
        s.adevice = device_->itemData(index).toString();
        s.StoreText("adevice", s.adevice);
    });

    sampleType_ = Combo();
    sampleType_->addItem(tr("Auto"), "Auto");
    for (const QString& type : kSampleTypes) sampleType_->addItem(type, type);
    sampleType_->setCurrentIndex(std::max(0, sampleType_->findData(s.asample)));
    form->addRow(tr("Sample Type"), sampleType_);
    sampleType_->setAccessibleName(tr("Sample Type"));
    connect(sampleType_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        Settings& s = Settings::Get();
        s.asample = sampleType_->itemData(index).toString();
        s.StoreText("asample", s.asample);
    });

    sampleRate_ = Combo();
    sampleRate_->addItem(tr("Auto"), 0);
    for (int rate : kSampleRates) sampleRate_->addItem(QString::number(rate), rate);
    sampleRate_->setCurrentIndex(std::max(0, sampleRate_->findData(int(s.arate))));
    form->addRow(tr("Sample Rate"), sampleRate_);
    sampleRate_->setAccessibleName(tr("Sample Rate"));
    connect(sampleRate_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        Settings& s = Settings::Get();
        s.arate = sampleRate_->itemData(index).toInt();
        s.StoreInt("arate", s.arate);
    });

    mono_ = Check(form, tr("Mono Audio"), s.amono, "amono");
    amplify_ = Check(form, tr("Amplify Audio"), s.aamp, "aamp");
}

void SSettings::InitActions(QFormLayout* form) {
    reset_ = new QPushButton(tr("Reset Database"), content_);
    reset_->setObjectName("reset");
    reset_->setFlat(true);
    form->addRow(reset_);
    connect(reset_, &QPushButton::clicked, this, &SSettings::AskReset);
    form->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void SSettings::LanguageChosen(int index) {
    const QString language = lang_->itemData(index).toString();
    if (language.isEmpty() || language == Settings::Get().plang)
        return;
    Settings::Get().SetLanguage(language);
    (new WDialog(window()))
        ->AddButton(tr("Later"))
        ->AddButton(tr("Restart"),
                    [this] {
                        // The window's own close keeps the playing position and the volume;
                        // nothing can refuse it here, since no exam runs while the library shows.
                        Platform::Get().RestartDetached();
                        window()->close();
                    })
        ->SetMessage(tr("Language Change Restart."), true);
}

void SSettings::AskReset() {
    (new WDialog(window()))
        ->AddButton(tr("Cancel"))
        ->AddButton(tr("Reset DB"), [] { Store::Reset(); })
        ->SetMessage(tr("Reset Database?"), true);
}
