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
// The canvas is made, white, when it is first asked for, to be drawn on or
// shown: a surface on a screen not yet shown costs no memory.
class Surface : public QWidget {
    Q_OBJECT

public:
    // With white_is_transparent the surface shows only what is not white, over
    // whatever lies beneath it.
    Surface(QWidget* parent, QSize size, int scale, bool white_is_transparent = false);

    QImage& canvas();
    const QImage& canvas() const;

    // What is shown on screen: the canvas, with white made transparent where
    // the surface asks for it. That is made when it is next needed after a
    // change, once, and not at all while the surface is never painted.
    const QImage& shown() const;

    // Call after painting into the canvas.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QSize canvas_size_;
    const int scale_;
    mutable QImage canvas_;  // made when first asked for
    mutable QImage shown_;  // allocated when first needed and kept, so a redraw allocates nothing
    mutable bool shown_stale_ = true;
    bool white_is_transparent_;
};

// An area that draws nothing but is shown, shows the hand cursor and reports
// left clicks, as a picture control with a click handler would. The second
// press of a double-click is a double-click, not another click.
class ClickArea : public QWidget {
    Q_OBJECT

public:
    explicit ClickArea(QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};
