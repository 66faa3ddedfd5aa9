// SPDX-License-Identifier: MIT
// What a command of the main window may work on: the window as the owner of
// its dialogs and message boxes, the two panes, and the main context.
#pragma once

class CDialog;
class DestinationPane;
class SourcePane;
struct MainContext;

struct MainParts {
  CDialog& owner;
  SourcePane& sources;
  DestinationPane& destination;
  MainContext& context;
};
