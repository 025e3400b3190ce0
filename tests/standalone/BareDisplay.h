#pragma once

/** On a desktop the window manager has named the X atoms a window's protocols use long before
    an app opens a window, and JUCE only looks them up; on a bare virtual display they have no
    name yet, and the first top-level window JUCE opens there ends a program that, unlike the
    app, keeps Xlib's own error handler. This names them once, on a connection kept for the
    whole run (the server forgets its atoms when its last client goes). */
void nameWindowManagerAtoms();
