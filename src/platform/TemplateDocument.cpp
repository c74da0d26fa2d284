/*
 * Fills a document or workbook template and hands the result to the office application. The two
 * public functions each describe their format in a Kind: its extensions, its messages and three
 * callbacks. They then call produce, which strips the extension from the name and picks the
 * template with findTemplate. produce fills the template's bytes through kind.fill, reserves a new
 * name in the output folder, writes the file whole and asks the office to show it. Each failure is
 * told to the user through the prompter and gives an empty text. Only a document that was shown
 * returns its path.
 */
#include "platform/TemplateDocument.h"

#include <functional>
#include <new>
#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/Clock.h"
#include "platform/DocumentConverter.h"
#include "platform/DocxFiller.h"
#include "platform/Office.h"
#include "platform/OutputFolder.h"
#include "platform/Prompter.h"
#include "platform/WholeFile.h"
#include "platform/WorkbookTemplate.h"

namespace {

// What differs between a word-processor document and a workbook.
struct Kind
{
    QString extension;       // of the templates we fill
    QString legacyExtension; // of an office's old templates
    QString convertTo;       // what LibreOffice makes of an old template
    QString outputExtension;
    QString what; // 文书 or 表格, in the messages
    // The message shown with the stop icon when hasApplication says the application is not there.
    QString noApplication;
    // Asked only once a template has been found, so a missing template is reported first.
    std::function<bool(const Office &)> hasApplication;
    // The bytes of a converted old template as we keep them.
    std::function<std::optional<QByteArray>(const QByteArray &, QString *)> keepConverted;
    // Gets the template's bytes and returns the filled bytes, or no value with the reason in the
    // error text.
    std::function<std::optional<QByteArray>(const QByteArray &, QString *)> fill;
};

QString baseName(QString name, const Kind &kind)
{
    // Case does not matter, and only one extension is stripped. Example: "通知.DOC" gives "通知",
    // while "通知.doc.doc" gives "通知.doc".
    for (const QString &extension : {kind.extension, kind.legacyExtension}) {
        if (name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
            return name.left(name.size() - extension.size() - 1);
    }
    return name;
}

void tell(const DocumentContext &context, QWidget *parent, const QString &text,
          Prompter::Icon icon = Prompter::Icon::Warning)
{
    context.prompter.inform(text, Prompter::defaultTitle(), parent, icon);
}

// Converts the office's old template into a new one beside it; the old file stays as it was.
bool convertLegacy(const DocumentContext &context, const Kind &kind, const QString &legacy, const QString &target,
                   QString *error)
{
    if (!context.converter.available()) {
        *error = QStringLiteral("LibreOffice is not installed");
        return false;
    }
    // The temporary folder and the converter's output in it are removed when work goes out of
    // scope; only the bytes written to target remain.
    QTemporaryDir work;
    if (!work.isValid()) {
        *error = work.errorString();
        return false;
    }
    if (!context.converter.convert(legacy, kind.convertTo, work.path(), error))
        return false;
    // The converted file is expected under the old file's complete base name with the new
    // extension. Example: normal/名册.xlt becomes <work>/名册.xlsx.
    QFile converted(work.path() + QLatin1Char('/') + QFileInfo(legacy).completeBaseName() + QLatin1Char('.')
                    + kind.convertTo);
    if (!converted.open(QIODevice::ReadOnly)) {
        *error = converted.errorString();
        return false;
    }
    const std::optional<QByteArray> bytes = kind.keepConverted(converted.readAll(), error);
    // target is the path of the office's own template, so the next call finds it and converts
    // nothing.
    return bytes && writeWholeFile(target, *bytes, error);
}

// The template to fill, or an empty text when the user has been told why there is none.
QString findTemplate(const DocumentContext &context, const Kind &kind, const QString &name, QWidget *parent)
{
    const QString office = context.dataDir + QStringLiteral("/normal/") + name + QLatin1Char('.') + kind.extension;
    const QString legacy
            = context.dataDir + QStringLiteral("/normal/") + name + QLatin1Char('.') + kind.legacyExtension;
    const QString ours = context.programDir + QStringLiteral("/normal/") + name + QLatin1Char('.') + kind.extension;
    const bool hasOffice = QFileInfo(office).isFile();
    // The old template is only looked at when the office has no new one.
    const bool hasLegacy = !hasOffice && QFileInfo(legacy).isFile();
    const bool hasOurs = QFileInfo(ours).isFile();
    // No template is reported before a missing application, in the order the header promises.
    if (!hasOffice && !hasLegacy && !hasOurs) {
        tell(context, parent, QStringLiteral("模板文件不存在，请检查后再试！！"), Prompter::Icon::None);
        return QString();
    }
    if (!kind.hasApplication(context.office)) {
        tell(context, parent, kind.noApplication, Prompter::Icon::Critical);
        return QString();
    }
    if (hasOffice)
        return office;
    // Without an old template, ours is used, and it is known to exist here.
    if (!hasLegacy)
        return ours;
    QString error;
    // A failed conversion falls back to the program's own template when there is one; the
    // converter's error text is not shown to the user.
    if (convertLegacy(context, kind, legacy, office, &error))
        return office;
    const QString legacyName = QFileInfo(legacy).fileName();
    if (!hasOurs) {
        tell(context, parent,
             QStringLiteral("本单位的模板文件“%1”不能转换，请另存为“%2”后再试！")
                     .arg(legacyName, QFileInfo(office).fileName()));
        return QString();
    }
    tell(context, parent, QStringLiteral("本单位的模板文件“%1”不能转换，本次使用程序自带的模板！").arg(legacyName),
         Prompter::Icon::Information);
    return ours;
}

QString produce(const DocumentContext &context, const Kind &kind, const QString &givenName, QWidget *parent)
{
    const QString name = baseName(givenName, kind);
    const QString templatePath = findTemplate(context, kind, name, parent);
    if (templatePath.isEmpty())
        return QString();

    QFile file(templatePath);
    QString error;
    std::optional<QByteArray> filled;
    // A template that cannot be opened leaves filled empty and gets the same format message as a
    // damaged one.
    if (file.open(QIODevice::ReadOnly)) {
        // A damaged template may ask for more memory than there is; it is refused like any other damage.
        try {
            // A damaged template may ask for more memory than there is; std::bad_alloc is refused
            // like any other damage.
            filled = kind.fill(file.readAll(), &error);
        } catch (const std::bad_alloc &) {
            filled.reset();
        }
    }
    if (!filled) {
        tell(context, parent,
             QStringLiteral("模板文件“%1”格式有误，不能生成%2，请检查后再试！！")
                     .arg(QFileInfo(templatePath).fileName(), kind.what));
        return QString();
    }

    const OutputFolder folder(context.outputDir);
    const QString output = folder.reserve(name, context.clock.now(), kind.outputExtension, &error);
    // The reserved name is removed again when the write failed, so a failed run leaves no empty
    // file behind.
    if (output.isEmpty() || !writeWholeFile(output, *filled, &error)) {
        if (!output.isEmpty())
            QFile::remove(output);
        tell(context, parent, QStringLiteral("%1文件写入失败，请检查磁盘空间后再试！！").arg(kind.what));
        return QString();
    }
    // The file is written but not shown: the user is told where it is, and the call still returns
    // an empty text.
    if (!context.office.showDocument(output)) {
        tell(context, parent, QStringLiteral("%1已生成，但不能打开，文件在：\n%2").arg(kind.what, output));
        return QString();
    }
    return output;
}

} // namespace

QString produceTemplateDocument(const DocumentContext &context, const QString &name, const QStringList &values,
                                QWidget *parent)
{
    // For documents the conversion target and the fill format are both docx, so a converted
    // template is kept byte for byte.
    const Kind kind{
            QStringLiteral("docx"),
            QStringLiteral("doc"),
            QStringLiteral("docx"),
            QStringLiteral("docx"),
            QStringLiteral("文书"),
            QStringLiteral("不能创建word对象，可能你系统没有装word"),
            [](const Office &office) { return office.hasWordProcessor(); },
            [](const QByteArray &bytes, QString *) { return std::optional<QByteArray>(bytes); },
            [&values](const QByteArray &bytes, QString *error) { return docx::fillDocx(bytes, values, error); },
    };
    // values is captured by reference; this is sound because produce fills the template before
    // this function returns.
    return produce(context, kind, name, parent);
}

QString produceTemplateWorkbook(const DocumentContext &context, const QString &name, const QList<QStringList> &rows,
                                int firstRow, const QSet<int> &numberColumns, QWidget *parent)
{
    const xlsx::TemplateRows data{rows, firstRow, numberColumns};
    // The old .xlt becomes an .xlsx, which markAsTemplate turns into template bytes before it is
    // stored as the office's .xltx.
    const Kind kind{
            QStringLiteral("xltx"),
            QStringLiteral("xlt"),
            QStringLiteral("xlsx"),
            QStringLiteral("xlsx"),
            QStringLiteral("表格"),
            QStringLiteral("不能创建Excel对象，可能你系统没有装Excel"),
            [](const Office &office) { return office.hasSpreadsheet(); },
            [](const QByteArray &bytes, QString *error) { return xlsx::markAsTemplate(bytes, error); },
            [&data](const QByteArray &bytes, QString *error) { return xlsx::fillTemplate(bytes, data, error); },
    };
    return produce(context, kind, name, parent);
}
