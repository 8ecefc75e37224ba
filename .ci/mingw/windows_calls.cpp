// The Qt-free Windows calls and the number reader's grammar, linked into a
// program that is built and never run (.ci/mingw/CMakeLists.txt): calling
// every entry point makes the link resolve each of them.

#include <cstdint>

#include "answers/number_grammar.h"
#include "platform/desktop_win.h"

int main(int argc, char**)
{
    if (argc > 100) {
        const DisplaySize size = desktop_win::primary_display_size();
        desktop_win::set_display_mode(static_cast<std::uint16_t>(size.width), static_cast<std::uint16_t>(size.height));
        desktop_win::start_calculator(nullptr);
        return parse_number_utf16(u" -1,5E+2 ").has_value() ? 1 : 2;
    }
    return 0;
}
