#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace art {

// The welcome area as the main window shows it: the picture scaled to cover and centred, the red title
// from one third of the height down, the credit line below it.
QImage welcomePreview(const QImage &picture, QSize area, const QString &authority);

// The banner as the about window (480 x 160) and the login window (245 x 70, from the left) show it.
QImage bannerPreview(const QImage &banner, const QImage &certificate);

// The certificate behind a few labels and edit boxes, as the licence editor lays its fields on it.
QImage certificatePreview(const QImage &certificate);

// Every toolbar icon at 32 and 64 pixels on a light and a dark toolbar, with its caption.
QImage iconSheet(const QStringList &names, const QStringList &captions, const QString &folder);

} // namespace art
