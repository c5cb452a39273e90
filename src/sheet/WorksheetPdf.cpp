#include "WorksheetPdf.h"

#include "QuizDocument.h"
#include "QuizMedia.h"
#include "WorksheetLayout.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

QByteArray WorksheetPdf::bytes(const QuizDocument& document, const WorksheetOptions& options, const QString& folder)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(options.title);
    writer.setCreator(u"Mondora Dided"_s);

    QTextDocument text;
    // A Japanese face each system has: Debian's Noto, Windows' Yu Gothic or
    // Meiryo.
    QFont font;
    font.setFamilies({u"Noto Sans CJK JP"_s, u"Yu Gothic"_s, u"Meiryo"_s, u"IPAexGothic"_s, u"TakaoGothic"_s});
    font.setPointSizeF(11);
    text.setDefaultFont(font);
    // Each picture the questions show, by the address they give it, from
    // the quiz's folder (or as added in the editor).
    for (const QuizMedia::File& file :
         QuizMedia::find(QuizMedia::textsOf(document), folder, document.AddedFiles).files) {
        const QImage image = file.added ? QImage::fromData(file.bytes) : QImage(file.path);
        if (!image.isNull())
            text.addResource(QTextDocument::ImageResource, QUrl(file.written), image);
    }
    text.setHtml(WorksheetLayout::html(document, options));
    // QTextDocument::print numbers the pages at their foot.
    text.print(&writer);
    return bytes;
}
