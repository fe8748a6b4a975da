/*
 * Builds one exam question as a widget: a numbered text label, an optional picture loaded in the
 * background, and a two-column grid of option rows, each a radio button beside a rich-text label.
 * The constructor asks Places for a shuffled placement and then creates the rows in on-screen
 * order, so options_, labels_ and rows_ share one index in reading order while the button group's
 * ids keep the server's order. An event filter on every row, label and button turns arrow keys
 * into Step, Enter into a click, a click anywhere on a row into choosing it, and focus changes
 * into the row's highlight. Clear and ShowAnswer mark labels by swapping their object name and
 * repolishing them.
 */
#include "WQuestion.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "core/CourseJson.h"
#include "core/PictureLoader.h"
#include "library/SafeHtml.h"
#include "widgets/LImage.h"

namespace {
// Places always returns at least this many slots, so with fewer options some grid cells stay empty
// and the gaps fall at random cells too.
constexpr int kPlaces = 4;  // two rows of two, the page's grid
// The ordinary label name: ShowAnswer swaps it for "answer" and Clear puts it back, and the style
// sheet colours the label by that name.
const char* const kTextName = "text";

// The ring around the focused option reads at more than 3:1 on the page's white.
const char* const kOptionStyle =
    "#option {border: 2px solid transparent; border-radius: 4px}"
    "#option[focused=\"true\"] {border: 2px solid #409}";

// As much server markup as the label reads at all: copying megabytes to wrap them would hold the
// window on its own.
QString Head(const QString& html) {
    // The cut happens before Clean sees the markup, so cleaning never works on more than
    // SafeHtml::kQuestion.chars characters.
    return html.left(SafeHtml::kQuestion.chars);
}

// Every label of the question goes through the same question profile and data folder, and its
// links are handed to OpenWebLinks.
QLabel* HtmlLabel(const QString& html, const QString& dataFolder, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setText(SafeHtml::Clean(html, dataFolder, SafeHtml::kQuestion));
    SafeHtml::OpenWebLinks(label);
    return label;
}

// An option's text starts at its button's side whatever its own direction: a left-to-right
// answer on a right-to-left page otherwise stood beside the next option's button.
void AlignToButton(QLabel* label) {
    // AlignAbsolute makes Left and Right mean the physical sides; on a right-to-left row the
    // button sits on the right, so the text hugs the right edge.
    const bool rtl = label->layoutDirection() == Qt::RightToLeft;
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignTop | (rtl ? Qt::AlignRight : Qt::AlignLeft));
}

// A style sheet does not re-match a changed object name or dynamic property by itself; unpolish
// and polish force it, and update repaints.
void Restyle(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// Images leave object replacement characters in the plain text; removing them means an option made
// only of a picture yields an empty string, which the constructor replaces with "Option n".
QString PlainText(const QString& html) {
    QString text = QTextDocumentFragment::fromHtml(html).toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    return text.simplified();
}
}  // namespace

WQuestion::WQuestion(int number, int count, const QJsonObject& question, const QString& dataFolder,
                     QWidget* parent)
    : QWidget(parent), id(CourseJson::Id(question.value("_id"))), group(new QButtonGroup(this)) {
    // Only questions after the first carry the "question" name, so style sheet rules on that name
    // leave the first question out.
    setObjectName(number == 1 ? QString() : QString("question"));
    setAttribute(Qt::WA_StyledBackground);
    setAccessibleName(tr("Question %1 of %2").arg(number).arg(count));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(15);
    // The question number is placed in the markup ahead of the trimmed description, so it is
    // cleaned and shown with the text.
    QLabel* text = HtmlLabel(
        "<div>" + QString::number(number) + ". " + Head(question.value("desc").toString()) + "</div>",
        dataFolder, this);
    layout->addWidget(text);
    // The description is built from the cleaned label text, not the raw server markup.
    setAccessibleDescription(PlainText(text->text()));

    if (question.contains("img")) {
        // An empty file name leaves the empty image in the layout with no picture requested.
        const QString file = SafeHtml::DataFile(question.value("img").toString(), dataFolder);
        auto* image = new LImage(QPixmap(), this);
        image->setObjectName("image");
        if (!file.isEmpty())
            PictureLoader::Request(file, PictureLoader::ScreenBound(), image, [image](const QImage& picture) {
                image->SetPicture(QPixmap::fromImage(picture));
            });
        layout->addWidget(image, 0, Qt::AlignHCenter);
    }

    auto* answers = new QWidget(this);
    answers->setObjectName("answers");
    answers->setStyleSheet(kOptionStyle);
    auto* grid = new QGridLayout(answers);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // More than kMaxOptions entries are dropped from the end: with 15 options only the first 12 in
    // server order are shown.
    const QJsonArray all = question.value("opts").toArray();
    const int shown = qMin(all.size(), kMaxOptions);
    const QVector<int> places = Places(shown, *QRandomGenerator::global());
    // Made in the order they stand, so the focus chain, the widget tree and a screen reader
    // all meet them as the eye does; only the button group knows the server's order.
    QVector<int> atPlace(places.size(), -1);
    // atPlace inverts places. For four options with places [2,0,3,1], atPlace becomes [1,3,0,2];
    // with three options the fourth slot keeps -1 and is skipped below.
    for (int i = 0; i < shown; ++i) atPlace[places[i]] = i;
    for (int place = 0; place < atPlace.size(); ++place) {
        const int i = atPlace[place];
        if (i < 0)
            continue;
        auto* row = new QWidget(answers);
        row->setObjectName("option");
        row->setAttribute(Qt::WA_StyledBackground);
        row->setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 4, 4, 4);
        line->setSpacing(6);
        auto* radio = new QRadioButton(row);
        // The group id is the server index, which is what Selected returns and what ShowAnswer
        // looks up as 0.
        group->addButton(radio, i);
        line->addWidget(radio, 0, Qt::AlignTop);
        QLabel* label = HtmlLabel("<div>" + Head(all[i].toString()) + "</div>", dataFolder, row);
        label->setObjectName(kTextName);
        AlignToButton(label);
        const QString name = PlainText(label->text());
        // options_.size() + 1 counts in reading order, so the fallback name carries no hint of the
        // server's order.
        radio->setAccessibleName(name.isEmpty() ? tr("Option %1").arg(options_.size() + 1) : name);
        // The mouse filter reads this to let a click on a link through instead of choosing the
        // option.
        connect(label, &QLabel::linkHovered, this, [this](const QString& link) { hoveredLink_ = link; });
        line->addWidget(label, 1);
        // Place p fills row p / 2, column p % 2: place 3 lands in row 1, column 1.
        grid->addWidget(row, place / 2, place % 2);
        // The filter watches all three so keys, focus, direction changes and clicks are caught
        // wherever they land.
        for (QObject* o :
             {static_cast<QObject*>(row), static_cast<QObject*>(label), static_cast<QObject*>(radio)})
            o->installEventFilter(this);
        options_.append(radio);
        labels_.append(label);
        rows_.append(row);
    }
    layout->addWidget(answers);
}

QVector<int> WQuestion::Places(int options, QRandomGenerator& random) {
    // The result is sized max(kPlaces, options): 3 options give 4 slots, 6 options give 6.
    QVector<int> places(qMax(kPlaces, options));
    for (int p = 0; p < places.size(); ++p) places[p] = p;
    // Fisher-Yates from the back: each slot k swaps with a random slot in 0..k, so every order is
    // equally likely.
    for (int k = places.size() - 1; k > 0; --k) std::swap(places[k], places[int(random.bounded(k + 1))]);
    return places;
}

int WQuestion::Selected() const {
    // -1 when no option is checked, including right after Clear.
    return group->checkedId();
}

QLabel* WQuestion::OptionLabel(QAbstractButton* option) const {
    // A button that belongs to no option of this question gives nullptr.
    const int at = options_.indexOf(option);
    return at < 0 ? nullptr : labels_[at];
}

void WQuestion::Clear() {
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
    // one uncheck and restored straight after.
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
    // A new attempt starts with the focus at the first place again, and no option told apart.
    for (int at = 0; at < options_.size(); ++at) {
        // Every option button takes Tab focus again.
        options_[at]->setFocusPolicy(Qt::StrongFocus);
        if (labels_[at]->objectName() != kTextName) {
            labels_[at]->setObjectName(kTextName);
            Restyle(labels_[at]);
        }
    }
}

void WQuestion::ShowAnswer() {
    // Id 0 is the first option in the server's order; the button is absent when the question has
    // no options, and then nothing changes.
    if (QAbstractButton* right = group->button(0)) {
        QLabel* label = OptionLabel(right);
        label->setObjectName("answer");
        Restyle(label);
    }
}

// A button not among the options, or fewer than two options, leaves focus where it is.
void WQuestion::Step(QAbstractButton* from, int by) {
    const int at = options_.indexOf(from);
    if (at < 0 || options_.size() < 2)
        return;
    // Adding the size before the modulo keeps it non-negative: from index 0 by -1 with 4 options
    // gives (0 - 1 + 4) % 4 = 3, the last option.
    QAbstractButton* to = options_[(at + by + options_.size()) % options_.size()];
    to->setFocus(Qt::OtherFocusReason);
    // As a radio group does: the choice moves along only when there was one.
    if (from->isChecked())
        to->click();
}

bool WQuestion::eventFilter(QObject* watched, QEvent* event) {
    // Null for rows and labels, whose key and focus events are not handled here.
    auto* radio = qobject_cast<QAbstractButton*>(watched);
    switch (event->type()) {
        case QEvent::KeyPress: {
            if (!radio)
                break;
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool rtl = radio->layoutDirection() == Qt::RightToLeft;
            // On a right-to-left page Left points forward, so the two horizontal arrows swap
            // roles.
            if (key == Qt::Key_Down || key == (rtl ? Qt::Key_Left : Qt::Key_Right)) {
                Step(radio, 1);
                return true;
            }
            if (key == Qt::Key_Up || key == (rtl ? Qt::Key_Right : Qt::Key_Left)) {
                Step(radio, -1);
                return true;
            }
            // Enter and Return check the focused option instead of going on to the page.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                radio->click();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Focus lives on the button but the ring is drawn on its parent row, through the
            // "focused" property that kOptionStyle matches.
            if (radio) {
                QWidget* row = radio->parentWidget();
                row->setProperty("focused", event->type() == QEvent::FocusIn);
                Restyle(row);
            }
            break;
        case QEvent::LayoutDirectionChange:
            // Only labels react; their alignment is worked out from the new direction.
            if (auto* label = qobject_cast<QLabel*>(watched))
                AlignToButton(label);
            break;
        case QEvent::MouseButtonRelease: {
            // The whole option chooses it, text and margins alike; a link in the text stays a link.
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* widget = qobject_cast<QWidget*>(watched);
            // Buttons keep their own click handling; other mouse buttons, releases over a link,
            // and releases dragged outside the widget do nothing.
            if (radio || mouse->button() != Qt::LeftButton || !hoveredLink_.isEmpty() ||
                !widget->rect().contains(mouse->pos()))
                break;
            // The watched widget is either a row or a label, and both lists share their index with
            // options_.
            const int at = rows_.indexOf(widget) >= 0 ? rows_.indexOf(widget)
                                                      : labels_.indexOf(qobject_cast<QLabel*>(widget));
            if (at < 0)
                break;
            options_[at]->click();
            // Focus follows the click so the arrow keys continue from the chosen option.
            options_[at]->setFocus(Qt::MouseFocusReason);
            return true;
        }
        default:
            break;
    }
    // Every event not consumed above goes on as usual.
    return QWidget::eventFilter(watched, event);
}
