/*
 * Builds the subject and body of the stale-data alert mail and of the recovery mail in five
 * languages. Each text is a pattern with named places in braces. The two public functions gather
 * the values: code and name trimmed of blanks, day numbers formatted by formatDdMmYyyy, and counts
 * as decimal text. make() then fills the subject and the body for the chosen language and squeezes
 * double blanks out of the subject only.
 */
#include "history/AlertTexts.h"

#include <utility>
#include <vector>

#include "base/Language.h"
#include "platform/DateTime.h"

namespace vz {

namespace {

// Each Text5 is given five patterns, in the order Dutch, English, German, French, Italian; which
// one is used is left to Text5::in.
struct Texts {
  Text5 alertSubject{
      "Alarm: {days} dagen geen nieuwe data van {code} {name} (laatste data {last})",
      "Alert: no new data from {code} {name} for {days} days (last data {last})",
      "Warnung: seit {days} Tagen keine neuen Daten von {code} {name} (letzte Daten {last})",
      "Alerte : aucune nouvelle donnée de {code} {name} depuis {days} jours (dernières données {last})",
      "Avviso: nessun nuovo dato da {code} {name} da {days} giorni (ultimi dati {last})"};
  Text5 alertBody{
      "Lokatie {code} {name} heeft sinds {days} dagen geen nieuwe data geleverd.\n"
      "Laatste dag met data: {last}.\n"
      "Een alarm volgt na {stale} dagen zonder nieuwe data (systeeminstellingen).\n\n"
      "Dit bericht komt eenmaal; een tweede volgt zodra er weer data binnenkomt.\n",
      "Location {code} {name} has delivered no new data for {days} days.\n"
      "Last day with data: {last}.\n"
      "An alert follows after {stale} days without new data (system settings).\n\n"
      "This message is sent once; a second one follows as soon as data arrives again.\n",
      "Standort {code} {name} hat seit {days} Tagen keine neuen Daten geliefert.\n"
      "Letzter Tag mit Daten: {last}.\n"
      "Eine Warnung folgt nach {stale} Tagen ohne neue Daten (Systemeinstellungen).\n\n"
      "Diese Nachricht kommt einmal; eine zweite folgt, sobald wieder Daten eintreffen.\n",
      "Le site {code} {name} n'a livré aucune nouvelle donnée depuis {days} jours.\n"
      "Dernier jour avec données : {last}.\n"
      "Une alerte suit après {stale} jours sans nouvelles données (paramètres du système).\n\n"
      "Ce message est envoyé une fois ; un second suit dès que les données reviennent.\n",
      "La postazione {code} {name} non ha fornito nuovi dati da {days} giorni.\n"
      "Ultimo giorno con dati: {last}.\n"
      "Un avviso segue dopo {stale} giorni senza nuovi dati (impostazioni di sistema).\n\n"
      "Questo messaggio viene inviato una volta; un secondo segue appena arrivano di nuovo i dati.\n"};
  Text5 recoverySubject{"Hersteld: {code} {name} levert weer data sinds {since}",
                        "Recovered: {code} {name} delivers data again since {since}",
                        "Behoben: {code} {name} liefert wieder Daten seit {since}",
                        "Rétabli : {code} {name} livre de nouveau des données depuis {since}",
                        "Ripristinato: {code} {name} fornisce di nuovo dati dal {since}"};
  Text5 recoveryBody{
      "Lokatie {code} {name} levert weer data sinds {since}.\n"
      "Nieuwste dag met data: {newest}; de laatste daarvoor was {last}.\n",
      "Location {code} {name} delivers data again since {since}.\n"
      "Newest day with data: {newest}; the last one before was {last}.\n",
      "Standort {code} {name} liefert wieder Daten seit {since}.\n"
      "Neuester Tag mit Daten: {newest}; der letzte davor war {last}.\n",
      "Le site {code} {name} livre de nouveau des données depuis {since}.\n"
      "Jour le plus récent avec données : {newest} ; le dernier avant était {last}.\n",
      "La postazione {code} {name} fornisce di nuovo dati dal {since}.\n"
      "Giorno più recente con dati: {newest}; l'ultimo prima era {last}.\n"};
};
// Built once, at static initialisation, and shared by every call.
const Texts kTexts;

std::string dayText(int64_t day) {
  return formatDdMmYyyy(DateTime::fromDayNumber(day));
}

// Fills "{name}" places once each, left to right, so a value holding braces stays as it is.
std::string fill(const std::string& pattern, const std::vector<std::pair<std::string, std::string>>& values) {
  std::string out;
  size_t pos = 0;
  while (pos < pattern.size()) {
    // Text between places is copied as it stands. For example, "Alert {x} {days}" with days set to
    // 3 gives "Alert {x} 3": an unknown key keeps its braces.
    const size_t open = pattern.find('{', pos);
    if (open == std::string::npos) break;
    const size_t close = pattern.find('}', open);
    // An unclosed brace ends the scan, and the return appends everything from pos unchanged.
    if (close == std::string::npos) break;
    out += pattern.substr(pos, open - pos);
    const std::string key = pattern.substr(open + 1, close - open - 1);
    std::string value = pattern.substr(open, close - open + 1);
    // If a key is given twice, the later value wins.
    for (const auto& [k, v] : values)
      if (k == key) value = v;
    out += value;
    // Scanning resumes after the closing brace, so an inserted value is never scanned again; a
    // name holding "{days}" stays literal.
    pos = close + 1;
  }
  // Appends the tail after the last filled place.
  return out + pattern.substr(std::min(pos, pattern.size()));
}

// A name with a trailing blank or an empty code must not leave double blanks in a subject.
std::string trimmed(const std::string& text) {
  // Only spaces are trimmed, not tabs; text made up only of blanks becomes empty.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

AlertMailText make(const Text5& subject, const Text5& body, const std::string& language,
                   const std::vector<std::pair<std::string, std::string>>& values) {
  std::string s = fill(subject.in(language), values);
  while (s.find("  ") != std::string::npos) s.replace(s.find("  "), 2, " ");
  return {s, fill(body.in(language), values)};
}

}  // namespace

AlertMailText staleAlertText(const std::string& language, const std::string& code, const std::string& name,
                             int64_t lastDataDay, int64_t daysWithoutData, int staleDays) {
  // The body shows the days without data as {days} and the setting as {stale}; both are written as
  // plain decimals.
  return make(kTexts.alertSubject, kTexts.alertBody, language,
              {{"code", trimmed(code)},
               {"name", trimmed(name)},
               {"days", std::to_string(daysWithoutData)},
               {"last", dayText(lastDataDay)},
               {"stale", std::to_string(staleDays)}});
}

AlertMailText recoveryText(const std::string& language, const std::string& code, const std::string& name,
                           int64_t recoveredDay, int64_t newestDataDay, int64_t lastDataDayBefore) {
  // Three different days are filled: the day data came again, the newest data day and the last
  // data day before the spell.
  return make(kTexts.recoverySubject, kTexts.recoveryBody, language,
              {{"code", trimmed(code)},
               {"name", trimmed(name)},
               {"since", dayText(recoveredDay)},
               {"newest", dayText(newestDataDay)},
               {"last", dayText(lastDataDayBefore)}});
}

}  // namespace vz
