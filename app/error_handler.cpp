#include "app/error_handler.h"

#include <QMessageBox>

#include "app/app_title.h"

void show_default_error(QWidget* window, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, app_title(), message + QLatin1Char('.'), QMessageBox::Ok, window);
    // The message quotes what the pupil pasted: show it as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void report_handler_error(QWidget* window, const std::exception& error)
{
    show_default_error(window, QString::fromUtf8(error.what()));
}
