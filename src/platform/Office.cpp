#include "platform/Office.h"

#include <QFileInfo>

#include "platform/FileOpener.h"

namespace {

const QString kWordMime = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
const QString kSpreadsheetMime = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

} // namespace

bool DesktopOffice::hasWordProcessor() const
{
    return FileOpener::find().canShow(kWordMime);
}

bool DesktopOffice::hasSpreadsheet() const
{
    return FileOpener::find().canShow(kSpreadsheetMime);
}

bool DesktopOffice::showDocument(const QString &path)
{
    // The produced files are .docx and .xlsx; whatever else comes is opened as the desktop opens any file.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const FileOpener opener = FileOpener::find();
    if (suffix == QStringLiteral("docx"))
        return opener.show(path, kWordMime);
    if (suffix == QStringLiteral("xlsx"))
        return opener.show(path, kSpreadsheetMime);
    return opener.open(path);
}
