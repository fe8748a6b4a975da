/*
 * Builds one queue row: a delete button, the name elided to a fixed width, a percentage and a
 * hidden Try Again button. Below them are two hidden lines, one for the rate or retry detail and
 * one for the set-aside reason. The error icon and busy ring are created only when first needed
 * and are appended to the top line. SetError resets the row's visible state for a new code, and
 * SetAside then adds its reason and button, so they are called in that order.
 */
#include "WDownload.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "core/Bidi.h"
#include "core/ErrorCode.h"
#include "library/SafeHtml.h"
#include "widgets/Accessible.h"
#include "widgets/BButton.h"
#include "widgets/BidiLabel.h"
#include "widgets/WLoad.h"

namespace {
constexpr int kNameWidth = 200;  // px the name is elided to
constexpr int kIcon = 16;        // px of the error icon
}  // namespace

WDownload::WDownload(const DownloadStore::Entry& entry, QWidget* parent) : QWidget(parent), entry(entry) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line_ = line;
    rows->addLayout(line);

    delete_ = new BButton("close", tr("Delete"), 10, 14, 14, 0, this);
    connect(delete_, &QPushButton::clicked, this, [this] { emit DeleteClicked(this); });
    line->addWidget(delete_);
    name_ = new QLabel(this);
    name_->setTextFormat(Qt::PlainText);  // names come from the server
    // Only the head of the name is shown, elided at 200 px; the full name goes to the tooltip.
    BidiLabel::SetText(
        name_, QFontMetrics(name_->font()).elidedText(Bidi::Head(entry.name), Qt::ElideRight, kNameWidth));
    name_->setToolTip(SafeHtml::Tip(entry.name));
    Accessible::SetRole(this, QAccessible::ListItem);
    setAccessibleName(Bidi::Head(entry.name));
    line->addWidget(name_);
    line->addStretch();
    progress_ = new QLabel(this);
    line->addWidget(progress_);
    retry_ = new BButton("refresh", tr("Try Again"), 14, 14, 14, 0, this);
    connect(retry_, &QPushButton::clicked, this, [this] { emit RetryClicked(this); });
    retry_->hide();
    line->addWidget(retry_);

    detail_ = new QLabel(this);
    detail_->setObjectName("detail");
    detail_->setStyleSheet("color: #BBB; font-size: 11px");
    detail_->hide();
    rows->addWidget(detail_);
    reason_ = new QLabel(this);
    reason_->setObjectName("error");  // the style sheet's warning colour
    reason_->setStyleSheet("font-size: 11px");
    reason_->setWordWrap(true);
    reason_->hide();
    rows->addWidget(reason_);
}

// Each call hides the error icon and Try Again. A new attempt resets the ring to 0, while an ended
// one sets it to 1 and clears the detail line.
void WDownload::SetBusy(bool busy) {
    if (icon_)
        icon_->hide();
    retry_->hide();
    if (busy) {
        // Created once and reused for later attempts.
        if (!ring_) {
            ring_ = new WLoad(this, 14, 3, 0, QColor("#FFF"));
            line_->addWidget(ring_);
        }
        ring_->SetValue(0);
    } else if (ring_) {
        ring_->SetValue(1);
    }
    if (!busy)
        SetDetail({});
}

void WDownload::SetError(int code, int system) {
    if (ring_)
        ring_->SetValue(1);
    SetDetail({});
    error = code;
    this->system = system;
    // Only positive codes show the icon; 0 and negative codes hide it, and the code is stored
    // either way.
    if (code > 0) {
        if (!icon_) {
            icon_ = new QLabel(this);
            icon_->setPixmap(QIcon(":/img/error.svg").pixmap(kIcon, kIcon));
            icon_->setContentsMargins(0, 0, 0, 2);
            line_->addWidget(icon_);
        }
        // Codes without a text get an empty tooltip.
        icon_->setToolTip(ErrorText(code, system));
        icon_->show();
    } else if (icon_) {
        icon_->hide();
    }
    // SetAside shows them again for its own code.
    reason_->hide();
    retry_->hide();
}

void WDownload::SetAside(int networkError, bool foreign) {
    const QString text = AsideText(networkError, foreign);
    BidiLabel::SetText(reason_, text);
    setAccessibleDescription(text);
    reason_->show();
    retry_->show();
    // The icon's tooltip is replaced by the reason, so the icon and the line below say the same.
    if (icon_)
        icon_->setToolTip(text);
}

QString WDownload::AsideText(int networkError, bool foreign) {
    return foreign ? tr("Aside Size.") : tr("Aside %1.").arg(Bidi::Isolate(networkError));
}

void WDownload::SetProgress(double fraction) {
    // Truncates, so 0.999 shows 99% and an unfinished file never reads 100%.
    progress_->setText(QString::number(int(fraction * 100)) + "%");
    // While a reason is shown, it stays the accessible description instead of the percentage.
    if (!reason_->isVisibleTo(this))
        setAccessibleDescription(progress_->text());
}

void WDownload::SetDetail(const QString& text) {
    BidiLabel::SetText(detail_, text);
    detail_->setVisible(!text.isEmpty());
}

void WDownload::SetRate(qint64 bytesPerSecond, qint64 secondsLeft) {
    // Example: 3725 s gives h 1, m 2 and sec 5, which reads 1:02:05; 65 s reads 1:05, with the
    // minutes unpadded when there are no hours.
    const qint64 h = secondsLeft / 3600, m = secondsLeft / 60 % 60, sec = secondsLeft % 60;
    QString left = QString("%1:%2").arg(m, h ? 2 : 1, 10, QChar('0')).arg(sec, 2, 10, QChar('0'));
    if (h)
        left = QString::number(h) + ":" + left;
    SetDetail(tr("Rate %1 %2.").arg(Amount(QLocale().formattedDataSize(bytesPerSecond)), Amount(left)));
}

void WDownload::SetRetry(int networkError) {
    SetDetail(tr("Retry %1.").arg(Bidi::Isolate(networkError)));
}

QString WDownload::Amount(const QString& text) {
    return Bidi::Isolate(text);
}

// Codes 1 to 3 and FormatTooNew have texts, and codes 2 and 3 include the system code.
QString WDownload::ErrorText(int code, int system) {
    switch (code) {
        case 1:
            return tr("File Space.");
        case 2:
            return tr("File Open %1.").arg(Bidi::Isolate(system));
        case 3:
            return tr("File Write %1.").arg(Bidi::Isolate(system));
        case ErrorCode::FormatTooNew:
            return tr("File Format.");
        default:
            return {};
    }
}
