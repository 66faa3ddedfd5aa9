// SPDX-License-Identifier: MIT
// A resizable dialog that reports in a list: a text above a list of rows
// in columns, and Close (also Escape and the close box). It may ask for a
// query first: a labelled text box and a button above the text, the
// button the default, so Enter in the box runs the query; what a query
// finds replaces the text and the rows. It opens as large as its rows need
// within the screen; the list scrolls past that.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

class wxListView;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

class ReportDialog : public wxDialog {
 public:
  using Row = std::vector<std::string>;  // one text per column, as UTF-8 or Latin-1 bytes
  // Asked for a query, with the box's text; it calls SetReport.
  using QueryHandler = std::function<void(const std::string& query)>;
  struct Query {
    std::string label, buttonLabel, tip, initial;  // UTF-8
    QueryHandler run;
  };

  // columns: the titles of the list's columns (UTF-8). query: null for a
  // dialog that only reports.
  ReportDialog(wxWindow* parent, const std::string& caption, const std::vector<std::string>& columns,
               const Query* query = nullptr);

  // The text above the list (UTF-8) and its rows; the columns fit them.
  void SetReport(const std::string& text, const std::vector<Row>& rows);
  // Called with the row's index when the user selects a row.
  void SetSelectionHandler(std::function<void(int row)> handler) { on_select_ = std::move(handler); }

  // The size the dialog opens at: the rows' within the room of the screen
  // it is on.
  void FitToScreen();

  std::string Text() const { return text_; }
  const std::vector<Row>& Rows() const { return rows_; }
  // Runs the query with text in the box, as the user would with Enter.
  void RunQuery(const std::string& text);
  // Selects row, as a click on it does.
  void SelectRow(int row);

 private:
  void OnQueryButton(wxCommandEvent& event);
  void OnRowSelected(wxListEvent& event);

  wxStaticText* label_ = nullptr;
  wxListView* list_ = nullptr;
  wxTextCtrl* query_box_ = nullptr;
  QueryHandler run_query_;
  std::function<void(int)> on_select_;
  std::string text_;
  std::vector<Row> rows_;
  size_t columns_ = 0;
};
