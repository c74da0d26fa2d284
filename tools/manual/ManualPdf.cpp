#include "ManualPdf.h"

#include <optional>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include "platform/Fonts.h"
#include "platform/WholeFile.h"

namespace {

// The width a picture may take on the page, in the document's pixels (96 to the inch): A4 less its two margins
// of 2 cm is 17 cm.
constexpr qreal kPageTextWidth = 17.0 / 2.54 * 96.0;

struct ImagePlace
{
    int position;
    QTextImageFormat format;
};

// Code is set in a family of its own, whose Chinese characters would otherwise come from whatever the system picks
// (Noto CJK, whose text reads back as Kangxi radicals): it falls back to the fonts whose text reads as written.
struct Recast
{
    int position;
    int length;
    QStringList families;
};

std::optional<Recast> readableFallbacks(const QTextFragment &fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    QStringList families = format.fontFamilies().toStringList();
    if (families.isEmpty() && format.hasProperty(QTextFormat::FontFamily))
        families << format.fontFamily();
    if (families.isEmpty())
        return std::nullopt;
    for (const QString &fallback : printingFallbackFamilies()) {
        if (!families.contains(fallback))
            families << fallback;
    }
    return Recast{fragment.position(), fragment.length(), families};
}

} // namespace

QStringList chapterTitles(const QString &markdown)
{
    QStringList titles;
    static const QRegularExpression heading(QStringLiteral("^# +(.+?)\\s*$"), QRegularExpression::MultilineOption);
    for (auto it = heading.globalMatch(markdown); it.hasNext();)
        titles << it.next().captured(1);
    return titles;
}

bool writeManualPdf(const QString &markdown, const QString &imageDir, const QString &pdfPath, QString *error)
{
    QTextDocument document;
    QFont body = printingFont(QStringLiteral("WenQuanYi Micro Hei"));
    body.setPointSizeF(10.5);
    document.setDefaultFont(body);
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);

    QList<ImagePlace> images;
    QList<Recast> recasts;
    bool firstChapter = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        if (format.headingLevel() == 1) {
            if (!firstChapter)
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            format.setBottomMargin(12);
            firstChapter = false;
            cursor.setBlockFormat(format);
        } else if (format.headingLevel() > 1) {
            format.setTopMargin(10);
            cursor.setBlockFormat(format);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                images << ImagePlace{fragment.position(), fragment.charFormat().toImageFormat()};
            else if (const std::optional<Recast> recast = readableFallbacks(fragment))
                recasts << *recast;
        }
    }

    for (const Recast &recast : recasts) {
        QTextCharFormat readable;
        readable.setFontFamilies(recast.families);
        QTextCursor cursor(&document);
        cursor.setPosition(recast.position);
        cursor.setPosition(recast.position + recast.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(readable);
    }

    // Tables come from Markdown without room around the text; a little padding keeps the columns apart on paper.
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            QTextTableFormat format = table->format();
            format.setCellPadding(4);
            format.setBorderCollapse(true);
            table->setFormat(format);
        }
    }

    for (ImagePlace &place : images) {
        const QString name = place.format.name();
        const QImage image(QDir(imageDir).filePath(name));
        if (image.isNull()) {
            *error = QStringLiteral("缺少图片：") + QDir(imageDir).filePath(name);
            return false;
        }
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
        const qreal width = std::min<qreal>(image.width(), kPageTextWidth);
        place.format.setWidth(width);
        place.format.setHeight(width * image.height() / image.width());
        QTextCursor cursor(&document);
        cursor.setPosition(place.position);
        cursor.setPosition(place.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(place.format);
        QTextBlockFormat centred = cursor.blockFormat();
        centred.setAlignment(Qt::AlignHCenter);
        centred.setTopMargin(6);
        centred.setBottomMargin(6);
        cursor.setBlockFormat(centred);
    }

    // Set in memory and written whole, so that a failed build never leaves half a manual in the program folder.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("Veskaro2014 软件说明"));
        writer.setCreator(QStringLiteral("veskaro"));
        document.print(&writer);
    }
    if (!writeWholeFile(pdfPath, pdf.data(), error,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                | QFileDevice::ReadOther))
        return false;
    return true;
}
