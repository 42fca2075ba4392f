#pragma once

#include <memory>
#include <string>

#include "platform/Printer.h"

class QPainter;
class QPrinter;

namespace vz {

// The printer on Qt PrintSupport. Prints on the system's default printer; when none is
// set up (or when asked to), the document is written as a PDF file beside the file it
// reports on, with the same name and ".pdf". The PDF is written under a temporary name
// and renamed when the document is finished, so an earlier report survives a failed
// one and an aborted document leaves no file.
//
// Drawing is in twips: the painter is scaled by resolution / 1440 and fonts are sized
// in pixels of that scale (points x 20). The font face is the application's.
class QtPrinter : public Printer {
 public:
  enum class Target { DefaultPrinter, Pdf };
  explicit QtPrinter(Target target = Target::DefaultPrinter);
  ~QtPrinter() override;
  QtPrinter(const QtPrinter&) = delete;
  QtPrinter& operator=(const QtPrinter&) = delete;

  void setSourceFile(const std::string& path) override;
  bool setOrientation(PageOrientation orientation) override;
  bool setFontSize(int points) override;
  bool setFontBold(bool bold) override;
  bool setCurrentX(int x) override;
  bool setCurrentY(int y) override;
  bool setScaleLeft(int32_t left) override;
  bool print(const std::string& text) override;
  bool newPage() override;
  bool endDoc() override;
  void abortDoc() override;
  std::string outputFile() const override { return m_output; }
  std::string lastError() const override { return m_error; }

  // The PDF file a document about `sourcePath` is written to when there is no printer.
  static std::string pdfPathFor(const std::string& sourcePath);

 private:
  bool begin();
  bool fail(const std::string& description);
  void finish();

  Target m_target;
  std::string m_source;
  PageOrientation m_orientation = PageOrientation::Portrait;
  int m_size = 10;
  bool m_bold = false;
  int m_x = 0;
  int m_y = 0;
  int m_scaleLeft = 0;
  std::unique_ptr<QPrinter> m_printer;
  std::unique_ptr<QPainter> m_painter;
  bool m_toPdf = false;
  bool m_broken = false;  // the document could not be started
  std::string m_pdfPath;
  std::string m_partPath;
  std::string m_output;
  std::string m_error;
};

}  // namespace vz
