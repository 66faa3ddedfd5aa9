// SPDX-License-Identifier: MIT
// Support for tests of windows: modal dialogs answered by expectations that
// can look at the dialog first, and failures reported to the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <wx/dialog.h>

// Failures of dialog expectations become test failures.
class GtestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GtestModalHook
#include <wx/testing.h>

class GtestModalHook : public wxTestingModalHook {
 public:
  GtestModalHook(const char* file, int line, const char* func)
      : wxTestingModalHook(file, line, func) {}

 protected:
  void ReportFailure(const wxString& msg) override {
    ADD_FAILURE() << msg.ToStdString();
  }
};

// Answers a modal dialog of type T with code after running check on it.
template <class T>
class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>> {
 public:
  explicit ExpectDialog(int code, std::function<void(T*)> check = {})
      : code_(code), check_(std::move(check)) {}

 protected:
  int OnInvoked(T* dialog) const override {
    if (check_) check_(dialog);
    return code_;
  }

 private:
  int code_;
  std::function<void(T*)> check_;
};

// Lets pending events of the toolkit run.
void PumpEvents();
