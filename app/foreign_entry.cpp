/*
 * Builds the log line that tells the operator why a chosen entry is missing from the folder's
 * config.ini, choosing one of two texts.
 */
#include "foreign_entry.h"

namespace fixora {

std::string ForeignEntryLine(const std::string& entry, const std::string& origin,
                             const std::string& folder) {
    // A different origin means the entry was listed from another folder; equal ones mean the file
    // lost it after listing.
    if (origin != folder) {
        return "Wpis \"" + entry + "\" pochodzi z pliku config.ini folderu \"" + origin +
               "\", a w kroku 1 wybrany jest teraz folder \"" + folder +
               "\", którego config.ini go nie ma. Wybierz przyciskiem \"Przeglądaj\" folder \"" +
               origin + "\" ponownie albo wybierz z listy wpis folderu \"" + folder +
               "\" i naciśnij \"Polącz\".";
    }
    return "Wpisu \"" + entry + "\" nie ma już w pliku config.ini folderu \"" + folder +
           "\": plik zmieniono po wczytaniu listy. Wybierz ten folder ponownie przyciskiem "
           "\"Przeglądaj\", aby dopisać do listy jego obecne wpisy, wybierz wpis i naciśnij "
           "\"Polącz\".";
}

}  // namespace fixora
