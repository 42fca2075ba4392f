#pragma once

#include <string>

#include "platform/Host.h"
#include "ui/ChartState.h"
#include "ui/ControlState.h"

namespace vz {

// The file viewer: a file name box and the file's content, shown modally; a count file
// also shows its counts per interval per channel as a chart beside the text.
// Core state; FileViewerView renders it.
class FileViewer : public ModalWindow {
 public:
  explicit FileViewer(const std::string& language);

  std::string caption;
  Label fileNameLabel;
  TextBox fileName;
  TextBox content;
  Button closeButton;
  LineChart countsChart;

  // Loads a file's content (Windows-1252 on disk) into content; false with `error`
  // holding the system's description when it cannot be read.
  bool loadFile(const std::string& path, std::string& error);
  // Fills the chart from a count file with the given number of channels; a file that is
  // no count file (or cannot be read) leaves the chart hidden.
  void loadCounts(const std::string& path, int channels);
};

}  // namespace vz
