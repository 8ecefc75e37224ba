#pragma once
// The answer frame: the three answer fields, the check of what the pupil
// typed in them and the verdict label.

#include <QObject>
#include <QString>

class QChar;
class QLabel;
class QLineEdit;

// The controls of the answer frame that the answers work on.
struct AnswerControls {
    QLineEdit* division;  // the value of one scale division
    QLineEdit* reading;
    QLineEdit* limit;     // the measuring limit
    QLabel* verdict;
};

class Answers : public QObject {
    Q_OBJECT

public:
    Answers(const AnswerControls& controls, QObject* parent);

    // What a field takes of a typed character: key becomes it, or a null
    // character when the field takes nothing.
    static void filter_key(const QLineEdit& field, QChar& key);

    // Checks the three answers against the bench's resistance and shows the
    // verdict. A reading that is not a number raises the conversion error
    // before anything is shown.
    void check(int r_box);

    // Empties the three fields and the verdict.
    void reset();

signals:
    // The verdict label now says this ("Правильно", "Неправильно", or nothing).
    void verdict_shown(const QString& verdict);

private:
    AnswerControls controls_;
};
