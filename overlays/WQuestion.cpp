#include "WQuestion.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "app/core/CourseJson.h"
#include "app/core/PictureLoader.h"
#include "library/SafeHtml.h"
#include "overlays/LImage.h"

namespace {
constexpr int kPlaces = 4;  // two rows of two, the page's grid

QLabel* HtmlLabel(const QString& html, const QString& dataFolder, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setText(SafeHtml::Clean(html, dataFolder, SafeHtml::kQuestion));
    SafeHtml::OpenWebLinks(label);
    return label;
}
}  // namespace

WQuestion::WQuestion(int number, const QJsonObject& question, const QString& dataFolder, QWidget* parent)
    : QWidget(parent), id(CourseJson::Id(question.value("_id"))), group(new QButtonGroup(this)) {
    setObjectName(number == 1 ? QString() : QString("question"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(15);
    layout->addWidget(
        HtmlLabel("<div>" + QString::number(number) + ". " + question.value("desc").toString() + "</div>",
                  dataFolder, this));

    if (question.contains("img")) {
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
    auto* grid = new QGridLayout(answers);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    const QJsonArray options = question.value("opts").toArray();
    const QVector<int> places = Places(options.size(), *QRandomGenerator::global());
    for (int i = 0; i < options.size(); ++i) {
        auto* row = new QWidget(answers);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto* radio = new QRadioButton(row);
        radio->setFixedWidth(20);
        group->addButton(radio, i);
        line->addWidget(radio);
        QLabel* label = HtmlLabel("<div>" + options[i].toString() + "</div>", dataFolder, row);
        if (i == 0)
            label->setObjectName("answer");
        line->addWidget(label, 1);
        grid->addWidget(row, places[i] / 2, places[i] % 2);
    }
    layout->addWidget(answers);
}

QVector<int> WQuestion::Places(int options, QRandomGenerator& random) {
    QVector<int> places(qMax(kPlaces, options));
    for (int p = 0; p < places.size(); ++p) places[p] = p;
    for (int k = places.size() - 1; k > 0; --k) std::swap(places[k], places[int(random.bounded(k + 1))]);
    return places;
}

int WQuestion::Selected() const {
    return group->checkedId();
}

void WQuestion::Clear() {
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}
