#pragma once

#include <QString>

// Converts an office's old binary templates (.doc, .xlt) into the formats the program fills (.docx, .xlsx).
class DocumentConverter
{
public:
    virtual ~DocumentConverter() = default;
    virtual bool available() const = 0;
    // Writes <outputDir>/<base name of source>.<format>; false with error when no such file came out.
    virtual bool convert(const QString &sourcePath, const QString &format, const QString &outputDir,
                         QString *error = nullptr)
            = 0;
};

// LibreOffice without its window: soffice --headless --convert-to <format>, each run with a profile of its own
// so that it neither meets a running LibreOffice of the user nor leaves settings behind.
class OfficeConverter : public DocumentConverter
{
public:
    bool available() const override;
    bool convert(const QString &sourcePath, const QString &format, const QString &outputDir,
                 QString *error = nullptr) override;

    static QString program();
};
