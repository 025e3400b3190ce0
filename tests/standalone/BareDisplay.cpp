/*
 * Creates the atoms on the first call only, through a function-local static; later calls reuse its
 * result, even a null one from a display that would not open.
 */
#include "BareDisplay.h"

#include <X11/Xlib.h>

#include <initializer_list>

void nameWindowManagerAtoms()
{
    static Display* const display = []
    {
        auto* connection = XOpenDisplay (nullptr);

        if (connection != nullptr)
        {
            // False lets the server create a missing name rather than only look it up.
            for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                      "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                XInternAtom (connection, name, False);

            XSync (connection, False);
        }

        return connection;
    }();

    static_cast<void> (display);
}
