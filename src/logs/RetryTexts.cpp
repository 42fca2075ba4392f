/*
 * Builds the retry-round texts for the window and the log. The log row picks between a Dutch and
 * an English form through nlOrEn. The wait text is assembled from five-language tables through
 * Text5::in, e.g. "Waiting for retry round 2 of 3".
 */
#include "logs/RetryTexts.h"

#include "base/Language.h"

namespace vz {

namespace {

const Text5 kWaiting{"Wachten op herhaalronde", "Waiting for retry round", "Warten auf Wiederholungsrunde",
                     "En attente du tour de reprise", "In attesa del giro di ripetizione"};
const Text5 kOf{"van", "of", "von", "sur", "di"};

std::string roundOf(const std::string& language, int round, int rounds) {
  return std::to_string(round) + " " + kOf.in(language) + " " + std::to_string(rounds);
}

}  // namespace

std::string retryRoundRow(const std::string& language, int round, int rounds) {
  const std::string n = std::to_string(round);
  const std::string of = std::to_string(rounds);
  // Example: round 1 of 2 gives "Retry 1 of 2" in the English form.
  return nlOrEn(language, "Herhaling " + n + " van " + of, "Retry " + n + " of " + of);
}

std::string retryWaitText(const std::string& language, int round, int rounds) {
  return kWaiting.in(language) + " " + roundOf(language, round, rounds);
}

}  // namespace vz
