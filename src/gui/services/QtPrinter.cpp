/*
 * Runs one document at a time: the setters only record font, position, margin and orientation, and
 * the first print or newPage calls begin, which opens the painter on the default printer or a PDF.
 * endDoc or abortDoc closes the document, and finish restores font, position and margin to their
 * defaults, so those settings last one document while orientation and source file carry over. A
 * start that failed sets m_broken, so the rest of that document fails at once until endDoc or
 * abortDoc clears it. Each failure goes through fail, which keeps the text for lastError and
 * returns false.
 */
#include "gui/services/QtPrinter.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <filesystem>
#include <system_error>

namespace vz {

namespace fs = std::filesystem;

QtPrinter::QtPrinter(Target target) : m_target(target) {}

QtPrinter::~QtPrinter() {
  // Closing with a document still open drops it as abortDoc does, so no part file is left behind.
  if (m_painter) abortDoc();
}

std::string QtPrinter::pdfPathFor(const std::string& sourcePath) {
  // For example "/data/run.log" becomes "/data/run.pdf"; a path with no extension just gets
  // ".pdf".
  if (sourcePath.empty()) return (QDir::homePath() + "/SessionLog.pdf").toStdString();
  fs::path p(sourcePath);
  p.replace_extension(".pdf");
  return p.string();
}

void QtPrinter::setSourceFile(const std::string& path) {
  m_source = path;
}

bool QtPrinter::setOrientation(PageOrientation orientation) {
  // Takes effect on the next document, as a running page keeps its orientation.
  m_orientation = orientation;
  return true;
}

bool QtPrinter::setFontSize(int points) {
  // A refused size keeps the previous one.
  if (points <= 0) return fail("invalid font size " + std::to_string(points));
  m_size = points;
  return true;
}

bool QtPrinter::setFontBold(bool bold) {
  m_bold = bold;
  return true;
}

bool QtPrinter::setCurrentX(int x) {
  m_x = x;
  return true;
}

bool QtPrinter::setCurrentY(int y) {
  m_y = y;
  return true;
}

bool QtPrinter::setScaleLeft(int32_t left) {
  m_scaleLeft = left;
  return true;
}

bool QtPrinter::fail(const std::string& description) {
  m_error = description;
  return false;
}

bool QtPrinter::begin() {
  if (m_painter) return true;
  // Not retried until endDoc or abortDoc clears the flag, so each print of a broken document fails
  // at once.
  if (m_broken) return false;
  m_output.clear();
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  // With no default printer, even Target::DefaultPrinter writes a PDF.
  m_toPdf = m_target == Target::Pdf || info.isNull();
  if (m_toPdf) {
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    // A file has no unprintable border: the page edge is the origin.
    m_printer->setFullPage(true);
    m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    m_pdfPath = pdfPathFor(m_source);
    m_partPath = m_pdfPath + ".part";
    m_printer->setOutputFileName(QString::fromStdString(m_partPath));
  } else {
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  }
  m_printer->setDocName(QString::fromStdString(fs::path(m_source).filename().string()));
  m_printer->setPageOrientation(m_orientation == PageOrientation::Portrait ? QPageLayout::Portrait
                                                                           : QPageLayout::Landscape);
  m_painter = std::make_unique<QPainter>();
  if (!m_painter->begin(m_printer.get())) {
    m_painter.reset();
    m_printer.reset();
    m_broken = true;
    if (m_toPdf) {
      std::error_code ec;
      fs::remove(m_partPath, ec);
      return fail("the report file cannot be written: " + m_pdfPath);
    }
    return fail("the printer " + info.printerName().toStdString() + " cannot be started");
  }
  // At 1200 dpi the scale is 1200 / 1440 ≈ 0.833, so 1440 twips become 1200 device pixels: one
  // inch.
  const double scale = m_printer->resolution() / 1440.0;
  m_painter->scale(scale, scale);
  return true;
}

bool QtPrinter::print(const std::string& text) {
  if (!begin()) return false;
  QFont font = m_painter->font();
  // 10 points become 200 twips, 200 / 1440 = 10 / 72 inch.
  font.setPixelSize(m_size * 20);
  font.setBold(m_bold);
  m_painter->setFont(font);
  // The position is the top-left corner of the text, as on the classic printer.
  const QFontMetricsF metrics(font);
  // A scale left of 720 draws text set at x 720 on the page's left edge.
  m_painter->drawText(QPointF(m_x - m_scaleLeft, m_y + metrics.ascent()), QString::fromStdString(text));
  return true;
}

bool QtPrinter::newPage() {
  if (!begin()) return false;
  if (!m_printer->newPage()) return fail("the printer cannot start a new page");
  return true;
}

void QtPrinter::finish() {
  // Orientation, target and source file are kept for the next document.
  m_broken = false;
  m_painter.reset();
  m_printer.reset();
  m_size = 10;
  m_bold = false;
  m_x = m_y = 0;
  m_scaleLeft = 0;
}

bool QtPrinter::endDoc() {
  if (!m_painter) {
    // A document that could not even start has failed; one with no output is done.
    const bool broken = m_broken;
    finish();
    return !broken;
  }
  const bool ended = m_painter->end();
  // Read after end, so a failure while ending also counts.
  const bool broken = m_printer->printerState() == QPrinter::Error;
  finish();
  if (!m_toPdf) {
    if (ended && !broken) return true;
    return fail("the printer did not take the document");
  }
  std::error_code ec;
  if (!ended || broken) {
    fs::remove(m_partPath, ec);
    return fail("the report file cannot be written: " + m_pdfPath);
  }
  // Only here does a finished report replace an earlier one of the same name.
  fs::rename(m_partPath, m_pdfPath, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(m_partPath, ignored);
    return fail(m_pdfPath + ": " + ec.message());
  }
  // Only a written PDF gives an output file; begin cleared it, so a printed document leaves it
  // empty.
  m_output = m_pdfPath;
  return true;
}

void QtPrinter::abortDoc() {
  if (!m_painter) {
    finish();
    return;
  }
  // A PDF has no job to abort: its part file is removed below.
  if (!m_toPdf) m_printer->abort();
  m_painter->end();
  finish();
  if (m_toPdf) {
    std::error_code ec;
    fs::remove(m_partPath, ec);
  }
}

}  // namespace vz
