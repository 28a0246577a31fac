#pragma once
// Between the shared part of FileIO and each system's own file calls (FileIO_posix.cpp,
// FileIO_win.cpp). Error numbers are errno values on every system.
#include <string>

namespace fileio {

// Whether a TRefuseLinksScope lives on this thread.
bool RefusingLinks();
// The failure tests ask every write to meet (SimulateFileWriteFailure), 0 for none.
int SimulatedWriteError();
void ClearLastWriteError();
// Fill `error` with "WHAT "PATH". CAUSE" and return false; WriteFail also keeps the cause for
// LastFileWriteFailureCause.
bool Fail(std::string* error, const char* what, const std::string& path, int err);
bool WriteFail(std::string* error, const char* what, const std::string& path, int err);
// Report a symbolic link refused in a file's place, kept for LastFileWriteFailureCause; false.
bool RefuseLink(std::string* error, const std::string& path);

}  // namespace fileio
