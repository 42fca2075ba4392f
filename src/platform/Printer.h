#pragma once

#include <cstdint>
#include <string>

namespace vz {

enum class PageOrientation { Portrait, Landscape };

// The printer as the print routines drive it. Coordinates are twips from the left and
// top edges of the printable area; the horizontal origin moves with setScaleLeft (a
// scale-left of -1000 puts x = 0 at 1000 twips from the edge). A document starts with
// the first output and ends with endDoc (sent) or abortDoc (discarded).
//
// Every call returns false when it failed; lastError() then describes why.
class Printer {
 public:
  virtual ~Printer() = default;

  // The file the next document reports on. A printer that has no paper to reach
  // writes the document beside it.
  virtual void setSourceFile(const std::string& path) = 0;

  virtual bool setOrientation(PageOrientation orientation) = 0;
  virtual bool setFontSize(int points) = 0;
  virtual bool setFontBold(bool bold) = 0;
  virtual bool setCurrentX(int x) = 0;
  virtual bool setCurrentY(int y) = 0;
  virtual bool setScaleLeft(int32_t left) = 0;
  // Prints the text with its top-left corner at the current position.
  virtual bool print(const std::string& text) = 0;
  virtual bool newPage() = 0;
  // Finishes the document and hands it on (to the printer, or to its file).
  virtual bool endDoc() = 0;
  // Drops the document begun; nothing of it comes out.
  virtual void abortDoc() = 0;

  // Where the last finished document was written when it did not go to a printer;
  // empty when it went to a printer.
  virtual std::string outputFile() const = 0;
  virtual std::string lastError() const = 0;
};

}  // namespace vz
