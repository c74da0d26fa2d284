#include "app/ProgramSetup.h"

#include <clocale>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/Fonts.h"

void prepareProgramEnvironment()
{
    if (qEnvironmentVariableIsEmpty("FC_LANG"))
        qputenv("FC_LANG", QByteArrayLiteral("zh-cn"));
}

void setUpProgram(QApplication &app)
{
    // No display name: the window manager would append it to every caption ("温馨提示 — …") and then cut the
    // short Chinese titles. Captions are exactly the program's texts.
    QApplication::setApplicationName(QStringLiteral("veskaro"));
    std::setlocale(LC_NUMERIC, "C");
    // The office works in Chinese whatever the desktop's locale: dates, calendars and numbers read the same
    // everywhere, and Qt's own dialogs (printer, font, file) speak the office's language.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    static bool translated = false;
    if (!translated) {
        auto *qtTexts = new QTranslator(&app);
        if (qtTexts->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(qtTexts);
        translated = true;
    }
    installChineseFontSubstitutions();
}
