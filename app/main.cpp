// The program entry: the application, its one main window, the event loop.

#include <QApplication>

#include "app/desktop_services.h"
#include "app/mainUnit.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ammeter-lab"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.school.AmmeterLab"));

    TForm1 form;
    close_on_termination_signals(&form);
    form.show();
    return QApplication::exec();
}
