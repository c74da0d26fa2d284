/*
 * Helpers for tests of the licence editor on top of the bare register. showOneLicence puts the
 * standard licence into the database and brings it into the grid through the controller. editorIn
 * builds the editor on the licence at a grid row, with the mode set on the shared context first.
 * The static lookups find the editor's controls by object name, and storedText reads a column
 * straight from the database.
 */
#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "lifecycle/LicenceEditorWindow.h"
#include "widgets/Grid.h"
#include "register/QueryPanel.h"
#include "register/RegisterController.h"
#include "register/RegisterRow.h"
#include "store/Recordset.h"
#include "support/RegisterFixture.h"

// The register of MainWindow without the window, and the controls of the licence editor by their names.
class EditorTest : public RegisterFixture
{
protected:
    // The licence 东街饭店 in the register, its row selected.
    void showOneLicence()
    {
        LicenceRecord l = testLicence();
        l.businessArea = 12.5;
        insertLicence(l);
        // The insert alone leaves the grid unchanged; only refreshRegister reads the new row into
        // it, and selectRow(0) then picks that first and only row.
        controller->refreshRegister();
        grid->selectRow(0);
    }

    // The editor as the register's commands open it, on the licence of the row.
    std::unique_ptr<LicenceEditorWindow> editorIn(EditorMode mode, int row = 1)
    {
        // The mode goes into the shared state before the window is constructed, just as the
        // register's commands set it before opening the editor.
        context->state.editorMode = mode;
        return std::make_unique<LicenceEditorWindow>(*context, licenceAtRow(context->database, *grid, row),
                                                     controller->refresher());
    }

    // The object name is a fixed prefix plus the field name, so edit(w, X) looks for "编辑框X";
    // findChild gives nullptr when no such control exists.
    static QLineEdit *edit(QWidget &w, const QString &name)
    {
        return w.findChild<QLineEdit *>(QStringLiteral("编辑框") + name);
    }
    static QPlainTextEdit *scopeNote(QWidget &w)
    {
        return w.findChild<QPlainTextEdit *>(QStringLiteral("编辑框范围备注"));
    }
    static QDateEdit *date(QWidget &w, const QString &name)
    {
        return w.findChild<QDateEdit *>(QStringLiteral("日期框") + name);
    }
    static QComboBox *issueKind(QWidget &w) { return w.findChild<QComboBox *>(QStringLiteral("组合框发证备注")); }
    static QPushButton *button(QWidget &w, const QString &name) { return w.findChild<QPushButton *>(name); }

    QString storedText(const QString &column, const QString &number)
    {
        Recordset rs(context->database);
        rs.openQuery(QStringLiteral("select %1 from 发证数据 where 许可证号=?").arg(column), {number});
        const QString text = rs.atEnd()          ? QStringLiteral("<none>")
                             : rs.isNull(column) ? QStringLiteral("<null>")
                                                 : rs.readText(column);
        rs.closeQuery();
        return text;
    }
};
