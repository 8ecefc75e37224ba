#pragma once
// The ammeter's needle: its picture, moved over the scale.
//
// The needle's motion runs inside the action that started it. Between steps
// it lets pending window events run, so any handler, the switch's own
// included, may run in the middle of a motion; every step therefore reads
// the needle's position and the bench record afresh. Nothing in a motion
// throws: the handlers that run during its pauses catch their own errors.

#include <QObject>

class Bench;
class QLabel;
struct Task;

class Needle : public QObject {
    Q_OBJECT

public:
    // The needle moves its picture control; the bench says where its zero is
    // and how far the current takes it.
    Needle(QLabel* picture, const Bench& bench, QObject* parent);

    // The deflection the needle shows now, in pixels from its zero.
    int offset() const;

    // The swing for the power as it now is: with the power on, up from zero in
    // steps of 4 px to just past the deflection, then back onto it; with the
    // power off, down from the deflection to just past zero, then onto it.
    void move_needle();

    // At zero under the task's ammeter, at once and without motion.
    void place_at_zero(const Task& task);

    // At this deflection from the current task's zero, at once.
    void show_deflection(int offset);

    // From now on pauses return at once, and any pause waiting returns: the
    // window is closing.
    void stop();
    bool stopped() const { return stopped_; }

signals:
    // The needle has been moved to show this deflection.
    void moved(int offset);

    // The needle has come to rest: a motion has ended and no other motion
    // that it ran inside is still going.
    void settled();

    // Emitted by stop(), so that every waiting pause returns.
    void stop_requested();

private:
    // One step's pause: lets pending events run for one tick.
    void pause();

    QLabel* const pointer_;
    const Bench& bench_;
    bool stopped_ = false;
    int motions_ = 0;  // motions running, nested ones included
};
