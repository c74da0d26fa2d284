#include "platform/FallbackTableFile.h"

#include <QFile>
#include <QSaveFile>

#include "platform/Gbk.h"
#include "platform/OutputFolder.h"

namespace FallbackTableFile {

namespace {

QString cellText(QString text)
{
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

QString gridLine(const QStringList &row)
{
    QString text;
    for (const QString &cell : row) {
        text += cellText(cell);
        text += u'\t';
    }
    text += QStringLiteral("\r\n");
    return text;
}

QString gridEnd()
{
    return QStringLiteral("\r\n") + noticeText();
}

} // namespace

QString noticeText()
{
    return QStringLiteral("友情提示：本表是非标准excel表，请在修改后，选择'另存为...',保存为excel表格类型文件");
}

QByteArray gridBytes(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows)
        text += gridLine(row);
    text += gridEnd();
    return gbk::encode(text);
}

bool writeGrid(const QString &path, int rows, const std::function<QStringList(int row)> &row, QString *error)
{
    QSaveFile file(path);
    const auto put = [&file](const QString &text) {
        const QByteArray bytes = gbk::encode(text);
        return file.write(bytes) == bytes.size();
    };
    bool ok = file.open(QIODevice::WriteOnly);
    for (int r = 0; ok && r < rows; ++r)
        ok = put(gridLine(row(r)));
    ok = ok && put(gridEnd()) && file.commit();
    if (!ok) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = QStringLiteral("cannot restrict %1 to its owner").arg(path);
        return false;
    }
    return true;
}

QByteArray listBytes(const QList<QStringList> &lines)
{
    QString text;
    for (const QStringList &line : lines)
        appendListLine(text, std::span<const QString>(line.constData(), static_cast<std::size_t>(line.size())));
    text += noticeText();
    return gbk::encode(text);
}

void appendListLine(QString &text, std::span<const QString> cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += u'\t';
        const qsizetype start = text.size();
        text += cells[i];
        for (qsizetype c = start; c < text.size(); ++c) {
            const QChar ch = text.at(c);
            if (ch == u'\t' || ch == u'\r' || ch == u'\n')
                text[c] = u' ';
        }
    }
    text += QStringLiteral("\r\n");
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    return writePrivateFile(path, bytes, error);
}

} // namespace FallbackTableFile
