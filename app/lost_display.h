#pragma once

#include <functional>

namespace vimtally {

// When the display goes (the X server ends, an ssh -X tunnel drops, the compositor dies), the
// platform ends the program on the spot, past the window's destructor, and the week would be
// lost. This runs the save first: when the platform reports the broken connection, or else when
// the program exits before the window closed. Error boxes turn into text on standard error,
// since none can open.
class SaveOnLostDisplay {
public:
    explicit SaveOnLostDisplay(std::function<void()> save);
    ~SaveOnLostDisplay(); // the window closed as usual: nothing is left to save

    SaveOnLostDisplay(const SaveOnLostDisplay&) = delete;
    SaveOnLostDisplay& operator=(const SaveOnLostDisplay&) = delete;
};

} // namespace vimtally
