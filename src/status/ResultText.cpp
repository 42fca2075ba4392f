/*
 * Turns session results and delivery failures into words of a chosen language, or into one-sign
 * marks. Each phrase is a five-language table, and the text is picked with its in() lookup. The
 * retry overload changes the wording only for a call that was served in a later round.
 */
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
const Text5 kUploadFailed{"upload mislukt", "upload failed", "Upload fehlgeschlagen",
                          "t\xC3\xA9l\xC3\xA9versement \xC3\xA9"
                          "chou\xC3\xA9",
                          "caricamento non riuscito"};
const Text5 kServedAtRetry{"Bediend bij herhaling", "Served at retry", "Bedient bei Wiederholung",
                           "Servi \xC3\xA0 la reprise", "Servito alla ripetizione"};
const Text5 kMailNotSent{"rapportmail niet verzonden", "report mail not sent", "Berichtsmail nicht gesendet",
                         "mail de rapport non envoy\xC3\xA9", "e-mail di rapporto non inviata"};
}  // namespace

// Upload comes before mail, and each starts with a comma so the text can follow a result text:
// when both fail the English text reads ", upload failed, report mail not sent".
std::string deliveryText(bool mailFailed, bool uploadFailed, const std::string& language) {
  std::string out;
  if (uploadFailed) out += ", " + kUploadFailed.in(language);
  if (mailFailed) out += ", " + kMailNotSent.in(language);
  return out;
}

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
  // Reached only for a value outside the listed enumerators, and then gives an empty text.
  return {};
}

std::string resultText(SessionResult result, int retryRound, const std::string& language) {
  // Partial, failed and stopped results read the same in every round. A call served in round 2
  // reads "Served at retry 2" in English.
  if (result != SessionResult::Served || retryRound <= 0) return resultText(result, language);
  return kServedAtRetry.in(language) + " " + std::to_string(retryRound);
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
  // Reached only for a value outside the listed enumerators, and then gives an empty mark.
  return {};
}

}  // namespace vz
