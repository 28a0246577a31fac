#pragma once
// Windows Sockets 2.2 is started once for the process and stays until it ends; every socket the
// program or the stand-in meter opens on Windows asks here first. False: sockets cannot be used.
// (POSIX sockets need no start, so only the Windows build has this.)
bool SocketsStarted();
