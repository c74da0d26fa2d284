#include "platform/FallbackTableFile.h"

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

} // namespace

QString noticeText()
{
    return QStringLiteral("友情提示：本表是非标准excel表，请在修改后，选择'另存为...',保存为excel表格类型文件");
}

QByteArray gridBytes(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        for (const QString &cell : row) {
            text += cellText(cell);
            text += u'\t';
        }
        text += QStringLiteral("\r\n");
    }
    text += QStringLiteral("\r\n");
    text += noticeText();
    return gbk::encode(text);
}

QByteArray listBytes(const QList<QStringList> &lines)
{
    QString text;
    for (const QStringList &line : lines) {
        QStringList cells;
        cells.reserve(line.size());
        for (const QString &cell : line)
            cells << cellText(cell);
        text += cells.join(u'\t');
        text += QStringLiteral("\r\n");
    }
    text += noticeText();
    return gbk::encode(text);
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    return writePrivateFile(path, bytes, error);
}

} // namespace FallbackTableFile
