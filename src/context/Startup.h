#pragma once

#include <memory>

#include <QString>

class AppContext;
struct AppPaths;
class QLockFile;

// Makes the data folder ready and opens the office's database, creating it at a first start. A file that is not
// a database of this program is left exactly as it is: the user is told and the result is false.
bool openOfficeDatabase(AppContext &context);

// Takes the data folder for this copy of the program (a lock file in it), making the folder when needed: two copies
// on one folder would overwrite each other's settings and race for licence numbers. False only when another
// running copy holds it; the copy that is just ending (a restart) is waited for briefly.
bool lockDataFolder(const AppPaths &paths, std::unique_ptr<QLockFile> &lock);

// Finishes or undoes the work a killed run of the program left in the data folder (an import's renames), and
// removes its work files. Only while lock, this copy's lock on the data folder, is held: no other copy's work in
// progress is touched.
void tidyDataFolder(const AppPaths &paths, const QLockFile *lock);

// Present while a data initialisation's clearing may be committed and cyfw.ini does not say so yet; the next
// opening of the database (openOfficeDatabase) completes the settings, or drops the mark when nothing was cleared.
QString initialisationMark(const AppPaths &paths);

// Reads 基础信息 into the state; the last row wins.
void loadBasicInfo(AppContext &context);

// Reads 期限 into the state; the last row wins.
void loadTermSettings(AppContext &context);

// True when 用户表 holds no operator yet.
bool needsFirstOperator(AppContext &context);
