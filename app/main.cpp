// The program entry: the application, its one main window, the event loop.

#include <QApplication>
#include <QByteArray>

#include "app/build_facts.h"
#include "platform/desktop_services.h"
#include "app/mainUnit.h"

namespace {

// The window's geometry is in pixels, and it must fit the 1024 × 768 mode it
// switches to: the scale that Qt would derive from the desktop's DPI setting
// (Xft.dpi on X11) is turned off, for this program only. A Wayland
// compositor's own output scale is not affected: there the window keeps its
// layout and is drawn sharp at the compositor's scale.
class PixelGeometry {
public:
    PixelGeometry() : had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) { qputenv(name, "0"); }
    // Read once, when the application object is made; programs started
    // later (the calculator) get the desktop's setting back.
    void release() const
    {
        if (had_) {
            qputenv(name, old_);
        } else {
            qunsetenv(name);
        }
    }

private:
    static constexpr const char* name = "QT_ENABLE_HIGHDPI_SCALING";
    bool had_;
    QByteArray old_;
};

}  // namespace

int main(int argc, char* argv[])
{
    const PixelGeometry pixel_geometry;
    QApplication application(argc, argv);
    pixel_geometry.release();
    QApplication::setApplicationName(QString::fromLatin1(build_facts::program_name));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(build_facts::app_id));
    prepare_platform();

    // From before the start-up switch: from the moment the mode has changed,
    // every way out gives it back.
    catch_termination_signals();
    const DisplayModeForTheRun display_mode;  // 1024 × 768 until main() ends, after the window
    MainWindow form;
    if (termination_requested()) {
        return 0;  // ended during start-up: the display mode's end gives the mode back
    }
    close_on_termination_signals(&form);
    prepare_main_window(&form);
    form.show();
    return QApplication::exec();
}
