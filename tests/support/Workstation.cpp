// A workstation without its windows, for the tests of several workstations on one register:
//   veskaro_workstation <data folder> <licences> <name prefix>
// It opens the register the data folder's settings name (the server, or the folder's own database), logs in as
// 张三 and issues the licences one after another the way "新发" does: the number proposed first, then the save in
// one transaction under the office-wide lock. Every tenth licence is then renewed (an archive row and an update).
// Prints each number it saved; exit status 0 when every save succeeded.
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

#include "context/AppContext.h"
#include "context/Startup.h"
#include "lifecycle/LicenceNumber.h"
#include "lifecycle/LicenceSaves.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "store/LicenceStore.h"
#include "support/TestDoubles.h"
#include "support/TestLicence.h"

namespace {

class Refusing : public Prompter
{
public:
    Answer show(const Message &message, QWidget *) override
    {
        std::fprintf(stderr, "%s\n", message.text.toUtf8().constData());
        return Answer::No;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    bool choosePrinter(QPrinter &, QWidget *) override { return false; }
    std::optional<QFont> chooseFont(const QFont &, QWidget *) override { return std::nullopt; }
    int runDialog(QDialog &) override { return 0; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    AppPaths paths;
    paths.dataDir = args.at(1);
    Refusing prompter;
    SystemClock clock;
    RecordingShell shell;
    RecordingOffice office;
    AppContext context(paths, prompter, clock, shell, office);
    if (!openOfficeDatabase(context))
        return 1;
    context.state.operatorName = QStringLiteral("张三");
    loadBasicInfo(context);
    loadTermSettings(context);
    QTextStream out(stdout);
    const int count = args.at(2).toInt();
    for (int i = 1; i <= count; ++i) {
        LicenceRecord l = testLicence(args.at(3) + QString::number(i));
        proposeLicenceNumber(context);
        l.licenceNumber = context.state.licenceNumberParts.joined();
        l.acceptanceNumber = QStringLiteral("*");
        if (!issueLicence(context, l, true)) {
            std::fprintf(stderr, "issue failed: %s\n", context.database.lastError().toUtf8().constData());
            return 1;
        }
        out << l.licenceNumber << "\n";
        out.flush();
        if (i % 10 == 0) {
            const StoreResult renewed = writeWithLog(
                    context, QStringLiteral("对") + l.licenceNumber + QStringLiteral("号许可证办理了延续操作"),
                    [&] {
                        const StoreResult copied
                                = copyToArchive(context.database, ArchiveTable::Renewal, l.licenceNumber);
                        if (!copied)
                            return copied;
                        l.issueKind = QStringLiteral("延续");
                        return updateLicence(context.database, l, {LicenceColumn::IssueKind});
                    },
                    Transaction::Lock::Exclusive);
            if (!renewed) {
                std::fprintf(stderr, "renewal failed: %s\n", renewed.message.toUtf8().constData());
                return 1;
            }
        }
    }
    return 0;
}
