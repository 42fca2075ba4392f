/*
 * Supplies the localized texts of the status overview table and decides how healthy each location
 * looks. The column titles and both chart captions are five-language tables. overviewCells turns
 * one LocationHealth into strings in the same column order as the titles, and uses resultText and
 * deliveryText for the result cell. healthOf maps a single session result, or a whole location,
 * onto the four health levels.
 */
#include "status/OverviewWords.h"

#include <cmath>

#include "platform/DateTime.h"
#include "status/ResultText.h"

namespace vz {

namespace {

// The order of these rows must match the order of overviewCells' cells; each row holds five texts,
// one per language.
const Text5 kColumnTitles[] = {
    {"Lokatie", "Location", "Ablageort", "Location", "Posizione"},
    {"Laatste contact", "Last contact", "Letzter Kontakt", "Dernier contact", "Ultimo contatto"},
    {"Laatste datadag", "Last data day", "Letzter Datentag",
     "Dernier jour de donn\xC3\xA9"
     "es",
     "Ultimo giorno di dati"},
    {"Dagen zonder data", "Days without data", "Tage ohne Daten",
     "Jours sans donn\xC3\xA9"
     "es",
     "Giorni senza dati"},
    {"Resultaat", "Result", "Ergebnis", "R\xC3\xA9sultat", "Risultato"},
    {"Reden", "Reason", "Grund", "Raison", "Motivo"},
    {"Bestanden", "Files", "Dateien", "Fichiers", "File"},
    {"Bytes", "Bytes", "Bytes", "Octets", "Byte"},
    {"Succes 30 d", "Success 30 d", "Erfolg 30 T", "Succ\xC3\xA8s 30 j", "Successo 30 g"},
    {"Alarmen 7 d", "Alarms 7 d", "Alarme 7 T", "Alarmes 7 j", "Allarmi 7 g"},
};

std::string dayText(std::optional<int64_t> day) {
  return day ? formatDdMmYyyy(DateTime::fromDayNumber(*day)) : "-";
}

// The time is cut to the first five characters of its formatted text and follows the date after a
// space.
std::string contactText(std::optional<int64_t> ms) {
  if (!ms) return "-";
  const DateTime t = DateTime::fromEpochMs(*ms);
  return formatDdMmYyyy(t) + " " + formatHhMmSs(t).substr(0, 5);
}

}  // namespace

const Text5 kOverviewChartCaption{"Dagtotalen CI en CO, laatste 60 dagen (rood: nultelling)",
                                  "Daily CI and CO totals, last 60 days (red: zero-count alarm)",
                                  "Tagessummen CI und CO, letzte 60 Tage (rot: Nullz\xC3\xA4hlung)",
                                  "Totaux journaliers CI et CO, 60 derniers jours (rouge : comptage nul)",
                                  "Totali giornalieri CI e CO, ultimi 60 giorni (rosso: conteggio zero)"};
const Text5 kOverviewStripCaption{"Laatste 60 oproepen", "Last 60 calls", "Letzte 60 Anrufe",
                                  "60 derniers appels", "Ultime 60 chiamate"};

// The return after the switch covers a value outside the listed enumerators.
Health healthOf(SessionResult result) {
  switch (result) {
    case SessionResult::Served:
      return Health::Good;
    case SessionResult::PartlyServed:
    case SessionResult::Stopped:
      return Health::Warn;
    case SessionResult::Failed:
      return Health::Bad;
  }
  return Health::Unknown;
}

// Staleness outranks everything else. A location with no call yet is good if it has any data day
// at all. A served last call still warns when zero-count alarms occurred in the last 7 days or
// when its mail or upload failed.
Health healthOf(const LocationHealth& h) {
  if (h.stale) return Health::Bad;
  if (!h.lastResult) return h.lastDataDay ? Health::Good : Health::Unknown;
  const Health last = healthOf(*h.lastResult);
  const bool undelivered = h.lastMailFailed || h.lastUploadFailed;
  if (last == Health::Good && (h.zeroAlarms7 > 0 || undelivered)) return Health::Warn;
  return last;
}

std::span<const Text5> overviewColumnTitles() {
  return kColumnTitles;
}

std::vector<std::string> overviewCells(const LocationHealth& h, const std::string& language) {
  std::string success = "-";
  // The rate is a fraction turned into a rounded percentage: 0.956 gives "96 %".
  if (h.successRate30) success = std::to_string(static_cast<int>(std::lround(*h.successRate30 * 100))) + " %";
  return {h.name + " (" + h.code + ")",
          contactText(h.lastContactMs),
          dayText(h.lastDataDay),
          h.daysWithoutData ? std::to_string(*h.daysWithoutData) : "-",
          h.lastResult ? resultText(*h.lastResult, h.lastRetryRound, language) +
                             deliveryText(h.lastMailFailed, h.lastUploadFailed, language)
                       : "-",
          h.lastReason,
          std::to_string(h.lastFiles),
          std::to_string(h.lastBytes),
          success,
          std::to_string(h.zeroAlarms7)};
}

}  // namespace vz
