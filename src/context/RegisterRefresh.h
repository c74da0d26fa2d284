#pragma once

#include <functional>

// How a window that changes licences brings MainWindow's register up to date without knowing the register:
// whoever opens the window hands these in.
struct RegisterRefresh
{
    std::function<void()> refresh;   // refreshRegister: the page on display, read anew
    std::function<void()> clearGrid; // blanks the grid, before the register switches to another result
};
