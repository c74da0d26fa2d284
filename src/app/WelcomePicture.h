#pragma once

#include <QPixmap>
#include <QWidget>

// The welcome picture (动画框1): the picture fills the box, cropped rather than stretched.
class WelcomePicture : public QWidget
{
    Q_OBJECT
public:
    explicit WelcomePicture(QWidget *parent = nullptr);
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

// The splitter bar (分隔条1): a thin bar at the right edge that brings the query panel back.
class SplitterBar : public QWidget
{
    Q_OBJECT
public:
    explicit SplitterBar(QWidget *parent = nullptr);

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
