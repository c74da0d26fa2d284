#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <string>

#include <xlsxwriter.h>

// The workbook the baselines write: libxlsxwriter at its fastest (constant memory, rows streamed to a temporary
// file), always the same file in a folder of its own.
class BaselineWorkbook
{
public:
    BaselineWorkbook()
        : m_path(QFile::encodeName(m_folder.path() + QStringLiteral("/baseline.xlsx")).toStdString())
        , m_tmpdir(QFile::encodeName(m_folder.path()).toStdString())
    {}
    BaselineWorkbook(const BaselineWorkbook &) = delete;
    BaselineWorkbook &operator=(const BaselineWorkbook &) = delete;

    // A new workbook; its one sheet.
    lxw_worksheet *start()
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpdir.data();
        m_workbook = workbook_new_opt(m_path.c_str(), &options);
        return workbook_add_worksheet(m_workbook, nullptr);
    }
    // Writes the file; false when libxlsxwriter could not.
    bool close()
    {
        const bool written = workbook_close(m_workbook) == LXW_NO_ERROR;
        m_workbook = nullptr;
        return written;
    }

private:
    QTemporaryDir m_folder;
    std::string m_path;
    std::string m_tmpdir;
    lxw_workbook *m_workbook = nullptr;
};
