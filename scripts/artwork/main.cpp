// Draws the program's pictures and icons into resources/image/, and the desktop icons into resources/icons/.
//
// scripts/artwork/generate does the following in one step. By hand, from the repository's root (the program is
// not part of the main build):
//   g++ -std=c++20 -O2 -fPIC scripts/artwork/*.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/veskaro-artwork
//   /tmp/veskaro-artwork resources/image [preview-folder]
// Every picture is drawn from fixed numbers and a seeded grain, so a run gives the same files again.
// With a preview folder it also writes the welcome screen with its red title at three window sizes, the banner as
// the about and login windows show it, the certificate under a few fields and a sheet of the toolbar icons.

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include "Icons.h"
#include "Paint.h"
#include "Pictures.h"
#include "Preview.h"

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QDir out(args.size() > 1 ? args.at(1) : QStringLiteral("resources/image"));
    QDir().mkpath(out.filePath(QStringLiteral("toolbar")));
    QTextStream err(stderr);
    bool ok = true;
    const auto check = [&](bool written, const QString &name) {
        if (!written)
            err << "could not write " << name << "\n";
        ok = ok && written;
    };

    const QImage welcome = art::welcomePicture();
    const QImage banner = art::bannerPicture();
    const QImage certificate = art::certificatePicture();
    check(art::saveJpeg(welcome, out.filePath(QStringLiteral("main.jpg")), 85), QStringLiteral("main.jpg"));
    check(art::saveJpeg(banner, out.filePath(QStringLiteral("bt.jpg")), 88), QStringLiteral("bt.jpg"));
    check(art::saveJpeg(certificate, out.filePath(QStringLiteral("xkz.jpg")), 85), QStringLiteral("xkz.jpg"));
    for (const QString &name : art::toolbarIconNames()) {
        const QString file = QStringLiteral("toolbar/") + name;
        check(art::savePng(art::toolbarIcon(name, 32), out.filePath(file + QStringLiteral(".png"))), file);
        check(art::savePng(art::toolbarIcon(name, 64), out.filePath(file + QStringLiteral("@2x.png"))), file);
    }
    check(art::savePng(art::programIcon(256), out.filePath(QStringLiteral("veskaro.png"))),
          QStringLiteral("veskaro.png"));
    // The desktop's icon theme takes the icon at the sizes it shows, drawn at each rather than scaled down.
    const QDir icons(out.filePath(QStringLiteral("../icons")));
    QDir().mkpath(icons.path());
    for (int size : {48, 128, 256}) {
        const QString file = QStringLiteral("veskaro-%1.png").arg(size);
        check(art::savePng(art::programIcon(size), icons.filePath(file)), file);
    }

    if (args.size() > 2) {
        const QDir preview(args.at(2));
        QDir().mkpath(preview.path());
        const QString authority = QStringLiteral("某县食品药品监督管理局");
        for (const QSize &area : {QSize(1920, 930), QSize(1366, 620), QSize(1024, 620)})
            check(art::welcomePreview(welcome, area, authority)
                          .save(preview.filePath(
                                  QStringLiteral("welcome-%1x%2.png").arg(area.width()).arg(area.height()))),
                  QStringLiteral("welcome preview"));
        check(art::bannerPreview(banner, certificate).save(preview.filePath(QStringLiteral("banner.png"))),
              QStringLiteral("banner preview"));
        check(art::certificatePreview(certificate).save(preview.filePath(QStringLiteral("certificate.png"))),
              QStringLiteral("certificate preview"));
        const QStringList captions{
                QStringLiteral("许可证管理"),   QStringLiteral("补发许可证"),   QStringLiteral("数据修改"),
                QStringLiteral("查询数据导出"), QStringLiteral("打印查询清单"), QStringLiteral("参数设置"),
                QStringLiteral("数据查询"),     QStringLiteral("关于软件"),     QStringLiteral("退出系统")};
        check(art::iconSheet(art::toolbarIconNames(), captions, out.filePath(QStringLiteral("toolbar")))
                      .save(preview.filePath(QStringLiteral("icons.png"))),
              QStringLiteral("icon sheet"));
    }
    return ok ? 0 : 1;
}
