#pragma once

#include <cstdint>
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
  std::string Caption;
  Label lblBestandnaam;
  TextBox txtBestandnaam;  // every change loads the file it names (setBestandnaam)
  Button CmdOpen;
  Label lblNaam;
  TextBox txtNaam;
  Label Frame3{"Legenda"};
  Label lblL1, lblL2, lblL3, lblL4;
  ListView LsvSession;  // column "Message"; a row's icon is its symbol index (code + 1)
  Button CmdLeftMax{"<<"}, CmdLeft{"<"}, CmdRight{">"}, CmdRightMax{">>"};
  Button CmdPrinten, CmdSluiten;

  // The symbols of the image list: symbol index 1..4 stands for these marks.
  static const char* symbolMark(int symbolIndex);  // nullptr outside 1..4

  // ---- behaviour ------------------------------------------------------------
  void Load();
  void InitScherm();
  void ReadSessionLog();
  // Puts a path into txtBestandnaam and loads it, as a change of the box's text does.
  void setBestandnaam(const std::string& path);

  void CmdLeftMax_Click();
  void CmdLeft_Click();
  void CmdRight_Click();
  void CmdRightMax_Click();
  void CmdOpen_Click();
  void CmdPrinten_Click();  // Printen: the session log report
  void CmdSluiten_Click();

  // ---- window state ---------------------------------------------------------
  const std::string& currentFolder() const { return m_folder; }
  const std::vector<std::string>& fileList() const { return m_fileList; }
  int16_t first() const { return m_first; }
  int16_t last() const { return m_last; }
  int16_t current() const { return m_current; }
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
  int16_t m_first = 0;
  int16_t m_last = -1;
  int16_t m_current = -1;
  bool m_dialogAtRoot = false;
  std::string m_dialogFileName;
  bool m_closeRequested = false;
};

// The names in a folder that match "SL*.log", in ascending name order. The match
// ignores case, as the folder listing of the system this format comes from does.
std::vector<std::string> sessionLogNames(const std::string& folder);

}  // namespace vz
