/*
 * Two painted widgets: WelcomePicture lays a cream background and then covers the whole box with
 * its pixmap, centred and cropped, never stretched; SplitterBar paints a flat bar in the palette's
 * mid colour and turns a left click into its pressed signal.
 */
#include "app/WelcomePicture.h"

#include <QMouseEvent>
#include <QPainter>

WelcomePicture::WelcomePicture(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("动画框1"));
}

void WelcomePicture::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void WelcomePicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(246, 244, 238));
    if (m_picture.isNull())
        return;
    // A 400×300 picture in a 200×200 box scales to 266×200, so x starts at -33 and both sides lose
    // the same width.
    const QSize scaled = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                       scaled.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_picture);
}

SplitterBar::SplitterBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("分隔条1"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("单击显示查询面板"));
}

void SplitterBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

void SplitterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
}
