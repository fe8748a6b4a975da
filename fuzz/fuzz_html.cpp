// Server markup through the cleaner, as a description, a question or an article, and an
// article on into the document its view shows. The first byte picks the place; the rest is
// the markup.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextDocument>

#include "FuzzEnv.h"
#include "library/SafeHtml.h"
#include "overlays/ArticleDocument.h"

namespace {
QString folder;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzEnv::Start(argc, argv);
    // A picture the markup may name, so that the kept-picture path runs too.
    folder = FuzzEnv::Root() + "/course/data";
    QDir().mkpath(folder);
    QFile::copy(":/skin/icon.svg", folder + "/a.svg");
    QImage(4, 3, QImage::Format_RGB32).save(folder + "/a.png");
    // The first document pays for fonts and styles once: not the first input's time.
    const char warm[] =
        "\x03<h2>a</h2><p><img src='a.png'><a href='https://x'>b</a></p><table><tr><td>c</td></tr></table>";
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(warm), sizeof warm - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    switch (data[0] % 4) {
        case 0:
            SafeHtml::Read(html, folder, SafeHtml::kDescription, QString(), true);
            break;
        case 1:
            SafeHtml::Read(html, folder, SafeHtml::kQuestion);
            break;
        case 2:
            SafeHtml::Read(html, folder, SafeHtml::kArticle);
            break;
        default: {
            ArticleDocument::Built built =
                ArticleDocument::Build("Article", html, folder, QApplication::font());
            built.doc->setTextWidth(400);
            built.doc->size();
            break;
        }
    }
    return 0;
}
