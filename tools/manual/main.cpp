// Builds the clerk's manual: takes pictures of the program's windows offscreen, then sets docs/manual/manual.md
// with them as a PDF in the program folder. Run by the build, so the pictures always show the windows as they are.
//
//   veskaro_manual <program folder> <source.md> <picture folder> <output.pdf>

#include <QApplication>
#include <QFile>
#include <QTextStream>

#include "ManualPdf.h"
#include "Screenshots.h"
#include "app/ProgramSetup.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareProgramEnvironment();
    QApplication app(argc, argv);
    setUpProgram(app);
    QTextStream err(stderr);
    const QStringList args = QApplication::arguments();
    if (args.size() != 5) {
        err << "usage: veskaro_manual <program folder> <source.md> <picture folder> <output.pdf>\n";
        return 2;
    }
    QFile source(args.at(2));
    if (!source.open(QIODevice::ReadOnly)) {
        err << args.at(2) << ": " << source.errorString() << "\n";
        return 1;
    }
    if (!captureScreenshots(args.at(1), args.at(3), err))
        return 1;
    QString error;
    if (!writeManualPdf(QString::fromUtf8(source.readAll()), args.at(3), args.at(4), &error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}
