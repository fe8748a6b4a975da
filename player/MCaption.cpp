#include "MCaption.h"

#include <QFontMetrics>
#include <algorithm>

#include "core/Bidi.h"
#include "engine/Cue.h"
#include "widgets/BidiLabel.h"

namespace {
constexpr int kPadX = 12;  // px of box around the text, each side
constexpr int kPadY = 4;
// The text grows with the area: about two dozen lines of it would fill the height, as on a TV.
constexpr int kLinesPerHeight = 24;
constexpr int kMinPixels = 14;
constexpr int kMaxPixels = 44;
constexpr double kMaxWidth = 0.86;  // of the area's width; the box stays clear of its edges
}  // namespace

MCaption::MCaption(QWidget* parent) : QLabel(parent) {
    setObjectName("caption");
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void MCaption::SetCue(const QString& text) {
    if (text.isEmpty()) {
        hide();
        setText(QString());
        return;
    }
    // Wrapping a long text costs by its length, on every placing: only what a caption holds.
    BidiLabel::SetText(this, Cue::Shortened(text));
    // Lines start at the text's own side: the left for English, the right for Farsi.
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    show();
}

void MCaption::Place(const QSize& area, int bottom) {
    // The application's style sheet sets the labels' font, so the size goes through a sheet too.
    const int pixels = std::clamp(area.height() / kLinesPerHeight, kMinPixels, kMaxPixels);
    if (pixels != pixels_) {
        pixels_ = pixels;
        setStyleSheet(QString("MCaption {color: white; background: rgba(0, 0, 0, 0.72); border-radius: 4px; "
                              "padding: %1px %2px; font-size: %3px; font-weight: bold}")
                          .arg(kPadY)
                          .arg(kPadX)
                          .arg(pixels));
        ensurePolished();
    }
    const QFont f = font();
    const int most = std::max(1, int(area.width() * kMaxWidth));
    const QRect needed =
        QFontMetrics(f).boundingRect(QRect(0, 0, most - 2 * kPadX, 1 << 16), Qt::TextWordWrap, text());
    const int w = std::min(most, needed.width() + 2 * kPadX + 2);
    const int h = heightForWidth(w);
    setGeometry((area.width() - w) / 2, bottom - h, w, h);
}
