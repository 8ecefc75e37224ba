#pragma once
// Answers the modal message box that an action is about to open, as the
// pupil would: from the moment it is made until the box is seen, the event
// loop is asked every few milliseconds whether a modal box is open, so it is
// found inside whichever nested event loop shows it, however late that comes
// on a loaded machine. The callback reads the box; the box is then accepted.

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

class ModalBoxAnswerer : public QObject {
public:
    explicit ModalBoxAnswerer(std::function<void(QMessageBox&)> read = {}) : read_(std::move(read))
    {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            poll_.stop();
            seen_ = true;
            if (read_) {
                read_(*box);
            }
            box->accept();
        });
        poll_.start(5);
    }

    // Whether a box was seen and answered.
    bool seen() const { return seen_; }

private:
    std::function<void(QMessageBox&)> read_;
    QTimer poll_;
    bool seen_ = false;
};
