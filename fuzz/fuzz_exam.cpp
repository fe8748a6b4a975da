// An exam entry of the course document built into the exam page, started, every question
// answered with its first option, and ended.
#include <QButtonGroup>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>

#include "FuzzEnv.h"
#include "core/CourseJson.h"
#include "library/WExam.h"
#include "overlays/MExam.h"
#include "overlays/WQuestion.h"
#include "widgets/BLoad.h"

namespace {
qint64 boot = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzEnv::Start(argc, argv);
    QDir().mkpath(FuzzEnv::Root() + "/course/data");
    // The first page pays for fonts and styles once: not the first input's time.
    const char warm[] = R"({"_id":"000000000000000000000007","type":"exm","name":"Quiz","exam":{"mark":50},
        "items":[{"_id":"000000000000000000000100","desc":"<b>q</b>","opts":["a","b"]}]})";
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(warm), sizeof warm - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    if (!document.isObject())
        return 0;
    // Names are cut as the course document's are when it arrives.
    const QJsonObject entry = CourseJson::CutNames(QJsonArray{document.object()}).at(0).toObject();
    WExam exam(1, entry, nullptr, nullptr, false, QDir(FuzzEnv::Root() + "/course"));
    MExam page;
    page.resize(600, 500);
    // Each input on clocks of its own: no retake wait of an earlier input holds this one back.
    boot += qint64(400) * 24 * 3600 * 1000;
    page.SetClocks({[] { return boot; }, [] { return boot; }, "fuzz"});
    page.Show(&exam);
    if (page.StartButton() && page.StartButton()->isVisibleTo(&page)) {
        emit page.StartButton()->Clicked();
        for (WQuestion* question : page.Questions())
            if (QAbstractButton* first = question->group->buttons().value(0))
                first->click();
        if (page.EndButton() && page.EndButton()->isVisibleTo(&page))
            emit page.EndButton()->Clicked();
    }
    return 0;
}
