#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Clock;
class DocumentConverter;
class Office;
class Prompter;
class QWidget;

// What producing a document needs: where the templates are, where the produced files go, and the desktop.
struct DocumentContext
{
    // The program folder, whose normal/ holds the templates we ship.
    QString programDir;
    // The data folder, whose normal/ may hold the office's own templates; they win over ours.
    QString dataDir;
    // The folder of the produced files (OutputFolder::standardPath() in the program).
    QString outputDir;
    Prompter &prompter;
    Office &office;
    Clock &clock;
    // Converts an office's old .doc or .xlt template once into the format we fill.
    DocumentConverter &converter;
};

// Produces a document from the word-processor template normal/<name>.docx: fills [p1] … [pN] with values
// (N = values.size()) into a new private file and hands it to the word processor, which shows it unsaved.
// name may carry the old ".doc" or ".docx". The template itself is never changed.
//
// The template is looked for in the data folder's normal/ (the office's .docx, or its old .doc converted once
// into a .docx beside it), then in the program folder's normal/. Checked before anything is written, in this
// order: no template ("模板文件不存在，请检查后再试！！"), no word processor ("不能创建word对象，可能你系统没有装
// word", stop icon). Every later failure (an unreadable template, the file not written, the document not
// shown) is told through the prompter as well.
//
// Returns the produced file, or an empty text when no document was produced or it could not be shown.
QString produceTemplateDocument(const DocumentContext &context, const QString &name, const QStringList &values,
                                QWidget *parent = nullptr);

// Produces a workbook from the template workbook normal/<name>.xltx (an office's old .xlt converted once), found
// as above: rows[i][j] goes to the cell in column j (0 is A) of sheet row firstRow + i of the first sheet, with
// the template's styles; numberColumns are written as numbers, everything else as text. The new .xlsx is handed
// to the spreadsheet application. Messages: no template ("模板文件不存在，请检查后再试！！"), no spreadsheet
// application ("不能创建Excel对象，可能你系统没有装Excel", stop icon), and every later failure.
//
// Returns the produced file, or an empty text when no workbook was produced or it could not be shown.
QString produceTemplateWorkbook(const DocumentContext &context, const QString &name, const QList<QStringList> &rows,
                                int firstRow, const QSet<int> &numberColumns, QWidget *parent = nullptr);
