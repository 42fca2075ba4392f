#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Printer.h"

namespace vz::test {

// A printer that records what is drawn where. Positions are kept as given and as they
// land on the page (x minus the scale-left origin). A call can be made to fail.
class RecordingPrinter : public Printer {
 public:
  struct Text {
    int page = 1;
    int x = 0;      // as given
    int pageX = 0;  // from the left edge: x - scaleLeft
    int y = 0;
    int size = 0;
    bool bold = false;
    std::string text;
  };

  // What happened, in order: "source <path>", "orientation portrait", "scaleLeft -1000",
  // "print <text>", "newPage", "endDoc", "abortDoc" (font and position calls are left out).
  std::vector<std::string> calls;
  std::vector<Text> texts;
  int page = 1;
  int scaleLeft = 0;
  PageOrientation orientation = PageOrientation::Landscape;
  std::string sourceFile;
  bool ended = false;
  bool aborted = false;

  // The file endDoc reports as written (as a printer without paper does); empty: paper.
  std::string fileOutput;

  // Makes the call named `failCall` ("print", "newPage", "endDoc", "orientation",
  // "scaleLeft", "fontSize") fail from its (failAfter + 1)th use on.
  std::string failCall;
  int failAfter = 0;
  std::string failText = "Printer out of paper";

  void setSourceFile(const std::string& path) override;
  bool setOrientation(PageOrientation o) override;
  bool setFontSize(int points) override;
  bool setFontBold(bool bold) override;
  bool setCurrentX(int x) override;
  bool setCurrentY(int y) override;
  bool setScaleLeft(int32_t left) override;
  bool print(const std::string& text) override;
  bool newPage() override;
  bool endDoc() override;
  void abortDoc() override;
  std::string outputFile() const override { return ended ? fileOutput : std::string(); }
  std::string lastError() const override { return m_error; }

  std::vector<Text> onPage(int page) const;
  // The first text that is exactly `text` (nullptr when none).
  const Text* find(const std::string& text) const;

 private:
  bool fails(const std::string& call);

  int m_size = 0;
  bool m_bold = false;
  int m_x = 0;
  int m_y = 0;
  std::string m_error;
  std::map<std::string, int> m_uses;
};

}  // namespace vz::test
