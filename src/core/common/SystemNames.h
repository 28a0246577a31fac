#pragma once
// Who runs the program and on which computer, as the system names them.
#include <string>

// The user's login name (the user number when the system has no name for it).
std::string CurrentUserName();
// The computer's network name; empty when the system gives none.
std::string ComputerName();
