#include "status/ResultText.h"

#include "base/Language.h"

namespace vz {

namespace {
const Text5 kServed{"Bediend", "Served", "Bedient", "Servi", "Servito"};
const Text5 kPartly{"Deels bediend", "Partly served", "Teilweise bedient", "Servi en partie",
                    "Servito in parte"};
const Text5 kFailed{"Mislukt", "Failed", "Fehlgeschlagen",
                    "\xC3\x89"
                    "chou\xC3\xA9",
                    "Fallito"};
const Text5 kStopped{"Gestopt", "Stopped", "Angehalten", "Arr\xC3\xAAt\xC3\xA9", "Interrotto"};
}  // namespace

std::string resultText(SessionResult result, const std::string& language) {
  switch (result) {
    case SessionResult::Served:
      return kServed.in(language);
    case SessionResult::PartlyServed:
      return kPartly.in(language);
    case SessionResult::Failed:
      return kFailed.in(language);
    case SessionResult::Stopped:
      return kStopped.in(language);
  }
  return {};
}

std::string resultMark(SessionResult result) {
  switch (result) {
    case SessionResult::Served:
      return "V";
    case SessionResult::PartlyServed:
      return "~";
    case SessionResult::Failed:
      return "X";
    case SessionResult::Stopped:
      return "!";
  }
  return {};
}

}  // namespace vz
