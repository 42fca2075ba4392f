/*
 * Sets the file viewer's captions in the chosen language and loads a file's text into its content
 * box, reporting a read failure through the error string.
 */
#include "ui/FrmVRq.h"

#include "base/Language.h"
#include "base/TextFile.h"

namespace vz {

namespace {
const Text5 kCaption{"Bekijk bestand", "View file", "Betrachten datenblock", "Dossier de vue",
                     "Lima di vista"};
const Text5 kClose{"Sluiten", "Close", "Schließen", "Fin", "Fine"};
const Text5 kFileName{"Bestandnaam:", "Filename:", "Dateiname:", "Nom de fichier:", "Nome di schedario:"};
}  // namespace

FrmVRq::FrmVRq(const std::string& language) {
  Caption = kCaption.in(language);
  CmdSluiten.caption = kClose.in(language);
  lblBestandnaam.caption = kFileName.in(language);
  // The file name box only displays the name; it cannot be edited.
  txtBestand.enabled = false;
}

bool FrmVRq::loadFile(const std::string& path, std::string& error) {
  std::error_code ec;
  std::string text;
  // On failure txtTekst keeps the text it had, and error takes the error_code's message.
  if (!readTextFile(path, text, ec)) {
    error = ec.message();
    return false;
  }
  txtTekst.text = std::move(text);
  return true;
}

}  // namespace vz
