// SPDX-License-Identifier: MIT
// The notice the windows show while a font directory's lock is waited for:
// another program changes the directory, and the command seems to hang.
#pragma once

// Installs the notice (platform::SetLockWaitNotice): while a wait lasts, a
// small window without controls over the top window says which directory
// is being changed by whom and how long the wait may last (the string
// table's text the command-line tool says too), with the busy cursor; it
// closes as the wait ends. A wait on the main thread shows it at once; a
// wait on another thread (a batch's writer) has it shown and closed by the
// main thread as it next handles events.
void InstallLockWaitNotice();
