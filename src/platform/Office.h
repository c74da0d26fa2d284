#pragma once

#include <QString>

// The desktop's word processor and spreadsheet application, which show the documents the program produces.
class Office
{
public:
    virtual ~Office() = default;
    virtual bool hasWordProcessor() const = 0;
    virtual bool hasSpreadsheet() const = 0;
    // Hands a produced file to the application registered for it.
    virtual bool showDocument(const QString &path) = 0;
};

// The desktop's applications as FileOpener finds them: an application counts as there exactly when
// showDocument can start it.
class DesktopOffice : public Office
{
public:
    bool hasWordProcessor() const override;
    bool hasSpreadsheet() const override;
    bool showDocument(const QString &path) override;
};
