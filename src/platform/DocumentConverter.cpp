/*
 * Runs LibreOffice without a window to convert one file per call and confirms success by the file
 * it leaves behind. program() searches the PATH for the executable, available() reports whether it
 * was found, and convert() runs it, waits for it, and checks both the exit code and the output
 * file.
 */
#include "platform/DocumentConverter.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

QString OfficeConverter::program()
{
    // The "soffice" name is tried first; installs that provide only "libreoffice" fall back to it,
    // and an empty result means neither was found.
    QString path = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    return path;
}

bool OfficeConverter::available() const
{
    return !program().isEmpty();
}

bool OfficeConverter::convert(const QString &sourcePath, const QString &format, const QString &outputDir,
                              QString *error)
{
    const QString soffice = program();
    // The profile directory belongs to this run and is removed when the QTemporaryDir goes out of
    // scope.
    QTemporaryDir profile;
    if (soffice.isEmpty() || !profile.isValid()) {
        if (error)
            *error = soffice.isEmpty() ? QStringLiteral("LibreOffice is not installed") : profile.errorString();
        return false;
    }
    QProcess process;
    // Merged channels let the single readAll below return both stdout and stderr for the error
    // text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // UserInstallation expects a file URL rather than a plain path, hence the encoded QUrl form.
    process.start(soffice, {QStringLiteral("-env:UserInstallation=")
                                    + QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded),
                            QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                            format, QStringLiteral("--outdir"), outputDir, QFileInfo(sourcePath).absoluteFilePath()});
    // Waits at most 180000 ms, which is three minutes; the process is then killed and waited for
    // again so that it is reaped.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        if (error)
            *error = QStringLiteral("LibreOffice did not finish the conversion");
        return false;
    }
    // The extension is the part of the format before any ':' filter name, so "docx:MS Word 2007
    // XML" expects <base>.docx.
    const QString target = outputDir + QLatin1Char('/') + QFileInfo(sourcePath).completeBaseName() + QLatin1Char('.')
                           + format.section(QLatin1Char(':'), 0, 0);
    // A zero exit alone is not trusted; the expected file must also exist.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo::exists(target)) {
        if (error)
            *error = QStringLiteral("LibreOffice could not convert %1: %2")
                             .arg(sourcePath, QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}
