#pragma once

#include <QList>
#include <QString>

// Taking the old program's settings file (GBK, CR LF) into ours. The old file brings the print scheme in use, the
// document-number counters of 受理管理 and 审批管理, the review bodies of 复议诉讼 and the options of 其他管理: for
// these its values win. Any other key of the old file is added only where ours lacks it. A key of ours that the
// old file does not have stays as it is, and every key of ours that changes, or that keeps a value the old file
// disagrees with, is listed.
struct SettingChange
{
    enum class Action { Added, Overwritten, KeptOurs };
    QString section;
    QString key;
    QString ours;   // our value before the import; empty when we had none
    QString theirs; // the old file's value
    Action action = Action::Added;
};

struct SettingsPlan
{
    QString source;
    QList<SettingChange> changes;
    int unchanged = 0; // keys both files hold with the same value

    bool isEmpty() const { return source.isEmpty(); }
};

// False when the old file cannot be read, or ours cannot be read whole (it is then never written); error says why.
bool planSettingsImport(const QString &oldFile, const QString &ourFile, SettingsPlan &plan, QString *error = nullptr);

// Writes our settings file as the plan makes it into a new private file beside it, and returns that file's path;
// empty with error when it cannot be written. Ours is not touched.
QString prepareSettingsFile(const SettingsPlan &plan, const QString &ourFile, QString *error = nullptr);

// Writes the plan into our settings file at once: a copy beside it is changed and renamed into its place.
bool applySettingsPlan(const SettingsPlan &plan, const QString &ourFile, QString *error = nullptr);

// The old settings file that belongs to an old database: cyfw.ini in the database's folder or the one above it
// (the old program kept data\cy.mdb below its own folder). Empty when there is none.
QString findOldSettingsFile(const QString &oldDatabase);
