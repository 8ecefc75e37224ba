#pragma once
// Small widgets of the bench display: a retained drawing surface and a click
// area that draws nothing.

#include <QImage>
#include <QWidget>

// A drawing surface that keeps what is drawn on it: routines paint into
// canvas(), then call changed(); the window repaints it from the canvas
// whenever needed.
//
// The canvas has scale times the surface's size in pixels and the scale as
// its device pixel ratio: a painter on it works in the surface's own
// coordinates, and pictures of the same scale are copied onto it one to one,
// as the canvas is onto the screen. At scale 1 canvas pixels are surface pixels.
class Surface : public QWidget {
    Q_OBJECT

public:
    // With white_is_transparent the surface shows only what is not white, over
    // whatever lies beneath it.
    Surface(QWidget* parent, QSize size, int scale, bool white_is_transparent = false);

    QImage& canvas() { return canvas_; }
    const QImage& canvas() const { return canvas_; }

    // What is shown on screen: the canvas, with white made transparent where
    // the surface asks for it.
    const QImage& shown() const { return white_is_transparent_ ? shown_ : canvas_; }

    // Call after painting into the canvas.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage canvas_;
    QImage shown_;  // kept allocated, so a redraw allocates nothing
    bool white_is_transparent_;
};

// An area that draws nothing but is shown, shows the hand cursor and reports
// left clicks, as a picture control with a click handler would.
class ClickArea : public QWidget {
    Q_OBJECT

public:
    explicit ClickArea(QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};
