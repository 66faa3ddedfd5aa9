// SPDX-License-Identifier: MIT
// Restart of the suite's X server after the alias file of one of its font
// directories changed: the server only rereads its fonts when it recycles,
// which closes all its clients, so the user is asked first.
#pragma once

#include <string>

// Tells the running X server to go down and starts it again, when a window
// of the server's class exists, its font path (configuration string 16)
// contains directory as a substring (with case) and the user answers Yes to
// message 153. directory is given without its trailing '/'. After the post
// the thread keeps dispatching events for 2000 ms, then starts the
// installation directory's "x.exe" by argument vector; when that cannot be
// started, message 150 is shown with the program's path.
//
// True when the server was told and the program started; false otherwise,
// without a message in every case but the failed start.
bool ReconfigureXServer(const std::string& directory);
