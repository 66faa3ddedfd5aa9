// SPDX-License-Identifier: MIT
// Scroll bars that take room of their own beside a window's client area.
#pragma once

class wxWindow;

namespace platform {

// Makes the scroll bars of window (created with wxHSCROLL or wxVSCROLL) sit
// beside its client area and stay visible while they have a range, instead
// of the desktop's overlay bars that cover the content and show only under
// the pointer. A window that lays its cells out to leave the bars their
// width needs this. Call it right after creating the window; it does
// nothing where the toolkit has no overlay bars.
void UseClassicScrollBars(wxWindow* window);

// Scrolls a native list (a wxListBox) back to the start of its lines, so
// that the entry just selected shows from its first character; the toolkit
// keeps the horizontal position otherwise. Nothing where the list has no
// scrolled window.
void ScrollToLineStart(wxWindow* list);

}  // namespace platform
