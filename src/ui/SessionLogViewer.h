#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "ui/ControlState.h"

namespace vz {

struct App;
class Printer;

// The session log viewer: one session log file at a time, its header line and its
// entries with a symbol per code; steps through the files of a folder, opens any file
// through the open-file dialog and prints the shown log. Core state; SessionLogViewerView
// renders it.
class SessionLogViewer : public ModalWindow {
 public:
  // Shows the open-file dialog with a preset file name ("<folder>/SL*.log") and a filter
  // in the "description|pattern" form; returns the chosen path, empty when cancelled.
  using OpenFileDialog = std::function<std::string(const std::string& presetPath, const std::string& filter)>;

  explicit SessionLogViewer(App& app);

  // ---- controls -------------------------------------------------------------
  static constexpr int kWidth = 9480;  // twips
  static constexpr int kHeight = 7080;
  std::string caption;
  Label fileNameLabel;
  TextBox fileName;  // every change loads the file it names (showFile)
  Button openButton;
  Label headerLabel;
  TextBox header;
  Label legendFrame{"Legenda"};
  Label legendLine1, legendLine2, legendLine3, legendLine4;
  ListView entries;  // column "Message"; a row's icon is its symbol index (code + 1)
  Button firstButton{"<<"}, previousButton{"<"}, nextButton{">"}, lastButton{">>"};
  Button printButton, closeButton;

  // The symbols of the image list: symbol index 1..4 stands for these marks.
  static const char* symbolMark(int symbolIndex);  // nullptr outside 1..4

  // ---- behaviour ------------------------------------------------------------
  void load();
  void showTexts();
  void readShownFile();
  // Puts a path into fileName and loads it, as a change of the box's text does.
  void showFile(const std::string& path);

  void showFirst();
  void showPrevious();
  void showNext();
  void showLast();
  void openFile();
  void print();  // the session log report
  void close();

  // ---- window state ---------------------------------------------------------
  const std::string& currentFolder() const { return m_folder; }
  const std::vector<std::string>& fileList() const { return m_fileList; }
  int first() const { return m_first; }
  int last() const { return m_last; }
  int current() const { return m_current; }
  bool closeRequested() const { return m_closeRequested; }

  // Services: the view sets these; tests script them.
  OpenFileDialog openFileDialog;
  std::function<void()> onClose;  // the view closes the window
  Printer* printer() const { return m_printer; }
  void setPrinter(Printer* printer) { m_printer = printer; }
  App& app() const { return m_app; }

 private:
  void setFileListFolder(const std::string& folder);
  void showCurrent();

  App& m_app;
  Printer* m_printer = nullptr;
  std::string m_folder;
  std::vector<std::string> m_fileList;
  int m_first = 0;
  int m_last = -1;
  int m_current = -1;
  bool m_dialogAtRoot = false;
  std::string m_dialogFileName;
  bool m_closeRequested = false;
};

// The names in a folder that match "SL*.log", in ascending name order. The match
// ignores case, as the folder listing of the system this format comes from does.
std::vector<std::string> sessionLogNames(const std::string& folder);

}  // namespace vz
