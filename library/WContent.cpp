/*
 * Builds one item or exam row of a course list. It first holds only the item's values, and Realize
 * makes its widgets once, so a long course can build rows a slice at a time. ShowLock and
 * ShowProgress keep their state even before the row exists, and Realize replays it. Describe then
 * rebuilds the accessible description from that state. SetActive highlights the row, makes its
 * description on first use and keeps its segment open, while clicks, keys and the menu reach the
 * host through Host::Of.
 */
#include "WContent.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "core/Bidi.h"
#include "core/BuildSettings.h"
#include "core/CourseJson.h"
#include "core/Settings.h"
#include "library/Host.h"
#include "library/RowKeys.h"
#include "library/RowLook.h"
#include "library/SafeHtml.h"
#include "library/WAction.h"
#include "library/WExam.h"
#include "library/WSegHead.h"
#include "library/WSegment.h"
#include "widgets/Accessible.h"
#include "widgets/BidiLabel.h"
#include "widgets/WDialog.h"

WContent::WContent(Kind kind, int number, const QJsonObject& entry, WSegment* segment, WExam* gate,
                   int duration, const QDir& folder)
    : WSearch(entry.value("name").toString(), entry.value("desc").toString()),
      folder(folder),
      id(CourseJson::Id(entry.value("_id"))),
      type(entry.value("type").toString()),
      kind(kind),
      number(number),
      duration(duration),
      segment(segment),
      gate(gate) {}

// headRow_ is set only here, so it marks a row already made and makes repeat calls do nothing.
void WContent::Realize() {
    // A long course makes its rows a slice at a time: until then a row is its values alone.
    if (headRow_)
        return;
    // Marks the widget as not yet polished, so Qt polishes it again along with the children made
    // below.
    setAttribute(Qt::WA_WState_Polished, false);
    RowKeys::MakeRow(this);
    Accessible::SetRole(this, QAccessible::TreeItem);
    setAccessibleName(QString::number(number) + ". " + name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 6, 15, 6);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(header);
    headRow_ = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    nameLabel_ = new QLabel(header);
    nameLabel_->setObjectName("name");
    nameLabel_->setTextFormat(Qt::PlainText);
    BidiLabel::SetText(nameLabel_, RowLook::Elide(QString::number(number) + ". " + name));
    nameLabel_->setToolTip(SafeHtml::Tip(name));
    nameLabel_->setMinimumWidth(1);  // the marks may leave less room than the elided name
    // The name takes the free width so that it starts at its own side of the row.
    row->addWidget(nameLabel_, 1);
    // A row with no known length shows no time; 65 seconds shows as "1:05".
    if (duration > 0) {
        timeLabel_ = new QLabel(TimeText(duration), header);
        timeLabel_->setObjectName("time");
        timeLabel_->setContentsMargins(4, 3, 4, 0);
        row->addWidget(timeLabel_);
    }
    iconLabel_ = new QLabel(header);
    iconLabel_->setPixmap(RowLook::Icon(type));
    row->addWidget(iconLabel_);
    layout->addWidget(header);
    // Replays lock and progress state stored by calls made before the row existed.
    ShowLock();
    ShowProgress(done_, percent_);
}

void WContent::ShowLock() {
    if (!headRow_)
        return;  // shown as the row is made
    const bool locked = !Unlocked();
    // The lock mark is made only the first time the row is locked, and it goes first, before the
    // name; later it is only shown or hidden.
    if (locked && !lockMark_) {
        lockMark_ = new QLabel(nameLabel_->parentWidget());
        lockMark_->setObjectName("lock");
        lockMark_->setPixmap(RowLook::Icon("lock"));
        lockMark_->setContentsMargins(0, 0, 5, 0);
        lockMark_->setToolTip(tr("Locked Item."));
        headRow_->insertWidget(0, lockMark_);
    }
    if (lockMark_)
        lockMark_->setVisible(locked);
    Describe();
}

void WContent::ShowProgress(bool done, int percent) {
    done_ = done;
    // Stored clamped even before the row exists: 130 is kept as 100, and -5 as 0.
    percent_ = qBound(0, percent, 100);
    if (!headRow_)
        return;  // shown as the row is made
    if (done && !doneMark_) {
        doneMark_ = new QLabel(nameLabel_->parentWidget());
        doneMark_->setObjectName("done");
        doneMark_->setPixmap(RowLook::Icon("done"));
        doneMark_->setContentsMargins(0, 0, 4, 0);
        doneMark_->setToolTip(tr("Done"));
        // Placed just before the type icon, so after the time label when there is one.
        headRow_->insertWidget(headRow_->indexOf(iconLabel_), doneMark_);
    }
    if (doneMark_)
        doneMark_->setVisible(done);
    // The thin bar shows only partial progress: a done item hides it, whatever its percent.
    const bool line = !done && percent_ > 0;
    if (line && !seenBar_) {
        seenBar_ = new QProgressBar(this);
        seenBar_->setObjectName("seen");
        seenBar_->setRange(0, 100);
        seenBar_->setTextVisible(false);
        seenBar_->setFixedHeight(2);
        // Index 1 puts the bar right under the header and above the description label, which
        // MakeDesc appends later.
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, seenBar_);
    }
    if (seenBar_) {
        seenBar_->setValue(percent_);
        seenBar_->setVisible(line);
    }
    Describe();
}

// The type word is chosen by media type before kind, so an exam of type "vid" reads as Video; a
// whole description might read "Video, 1:05, Done".
void WContent::Describe() {
    QStringList about;
    if (type == "vid")
        about << tr("Video");
    else if (type == "aud")
        about << tr("Audio");
    else if (kind == Exam)
        about << tr("Exam");
    else
        about << tr("Article");
    if (duration > 0)
        about << TimeText(duration);
    if (!Unlocked())
        about << tr("Locked Item.");
    if (done_)
        about << tr("Done");
    else if (percent_ > 0)
        about << tr("%1% watched").arg(percent_);
    setAccessibleDescription(about.join(", "));
}

void WContent::keyPressEvent(QKeyEvent* event) {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (RowKeys::Activates(event)) {
        Open();
    } else if (RowKeys::OpensMenu(event)) {
        Menu(mapToGlobal(rect().center()));
    } else if (event->key() == (rtl ? Qt::Key_Right : Qt::Key_Left) && segment && segment->Head()) {
        RowKeys::Focus(segment->Head());
    } else if (!RowKeys::Move(this, event)) {
        QWidget::keyPressEvent(event);
    }
}

QList<QAction*> WContent::MenuActions(QWidget* menu) {
    // An exam is done by passing it, never by hand.
    if (!Playable() || kind == Exam)
        return {};
    auto* mark = new WAction(done_ ? tr("Mark as Not Done") : tr("Mark as Done"), menu);
    const bool done = !done_;
    // done is captured when the menu is made, so the action sets the opposite of the state shown
    // at that time.
    connect(mark, &QAction::triggered, this, [this, done] {
        if (Host* host = Host::Of(this))
            host->MarkDone(this, done);
    });
    return {mark};
}

void WContent::Menu(const QPoint& pos) {
    QMenu menu(this);
    menu.addActions(MenuActions(&menu));
    if (!menu.isEmpty())
        menu.exec(pos);
}

void WContent::MakeDesc() {
    // Made when first shown: a long course would otherwise parse every description on opening.
    descMade_ = true;
    const SafeHtml::Cleaned cleaned = Description(desc, folder, true);
    // A description of only spaces, or one cleaned down to nothing, makes no label.
    if (!HasVisibleText(cleaned))
        return;
    descLabel = MakeDescLabel(cleaned, this);
    descLabel->setContentsMargins(0, 5, 0, 0);
    descLabel->hide();
    layout()->addWidget(descLabel);
}

bool WContent::Unlocked() const {
    return !gate || gate->passed;
}

void WContent::SetActive(bool on) {
    // Activation can come before the row or its segment has been made, so both are made first.
    if (on) {
        Realize();
        if (segment)
            segment->Realize();
    }
    active_ = on;
    const BuildSettings& b = BuildSettings::Get();
    setStyleSheet(on ? "WContent {background: " + b.highlight +
                           "} #name {font-weight: bold} #desc, #time, #name {color: " + b.highlightText + "}"
                     : QString());
    if (on && !descMade_)
        MakeDesc();
    if (descLabel)
        descLabel->setVisible(on);
    // While it holds the active row, the segment is kept expanded and its head cannot collapse it.
    if (segment && segment->Head()) {
        segment->Head()->SetCollapsible(!on);
        segment->holdsActive = on;
        if (on)
            segment->SetExpanded(true);
    }
}

bool WContent::search(const QString& text) {
    // Matching marks the name label, which exists only after Realize.
    Realize();
    const bool visible = Matches(text);
    RowLook::Mark(nameLabel_, visible ? text : QString());
    setVisible(visible);
    return visible;
}

// Formats as h:mm:ss and then strips a zero hour: 65 gives "0:01:05" and becomes "1:05", 600 gives
// "0:10:00" and becomes "10:00", and 3700 stays "1:01:40".
QString WContent::TimeText(int seconds) {
    const QString text = QString("%1:%2:%3")
                             .arg(seconds / 3600)
                             .arg(seconds / 60 % 60, 2, 10, QChar('0'))
                             .arg(seconds % 60, 2, 10, QChar('0'));
    // Drops a leading "0:" and, when present, the zero that follows it.
    static const QRegularExpression lead("^0:0?");
    return QString(text).remove(lead);
}

// Pictures resolve only inside the course's "data" folder. The text is read with description
// limits and starts with its own direction mark.
SafeHtml::Cleaned WContent::Description(const QString& html, const QDir& folder, bool linkColour) {
    const QString style =
        linkColour ? "<style>a {color: " + BuildSettings::Get().link + "}</style>" : QString();
    return SafeHtml::Read(style + "<div style='line-height: 1.1;'>" + html + "</div>",
                          folder.filePath("data"), SafeHtml::kDescription, QString(), true);
}

bool WContent::HasVisibleText(const SafeHtml::Cleaned& cleaned) {
    for (const QChar c : cleaned.text)
        if (!c.isSpace())
            return true;
    return false;
}

QLabel* WContent::MakeDescLabel(const SafeHtml::Cleaned& cleaned, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName("desc");
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    SafeHtml::OpenWebLinks(label);
    label->setText(cleaned.html);
    BidiLabel::Follow(label, Bidi::Mark(cleaned.text));
    return label;
}

void WContent::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Open();
    else if (event->button() == Qt::RightButton)
        Menu(event->globalPos());
    event->accept();
}

bool WContent::Playable() const {
    return !id.isEmpty();
}

void WContent::Open() {
    // Items without a well-formed id would share one file name, and their position and reports
    // could never be stored.
    if (!Playable()) {
        (new WDialog(window()))->AddButton(tr("Close"))->SetMessage(tr("Item Broken."), true);
        return;
    }
    if (Host* host = Host::Of(this))
        host->OpenItem(this);
}

// An item not in the list gives an index of -1, so i starts at 0 and the loop never runs.
// Unplayable items in between are skipped, and nullptr means no playable item follows.
WContent* WContent::After(const QList<WContent*>& items, const WContent* item) {
    for (int i = items.indexOf(const_cast<WContent*>(item)) + 1; i > 0 && i < items.size(); ++i)
        if (items[i]->Playable())
            return items[i];
    return nullptr;
}
