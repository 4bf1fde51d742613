// Runs the wizard's connect and export steps without a window:
//   headless-export DRUV_FOLDER            lists the database entries
//   headless-export DRUV_FOLDER "ENTRY"    connects to ENTRY and exports into the
//                                          working directory, printing the log
// Exit code 0 only when both steps ran to the end and the import file is complete.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/product.h"
#include "export/export_run.h"
#include "mapping/status_grid.h"
#include "source/catalogue.h"
#include "source/errors.h"
#include "source/paths.h"
#include "source/source.h"

namespace {

using namespace fixora;

void PerformLog(const std::string& message) {
    std::cout << message << '\n' << std::flush;
}

bool IsSupported(const std::string& engine) { return engine == "MySQL" || engine == "SQLite"; }

// The entry the operator would have picked; one not in the list counts as none.
std::string SelectedEntry(const std::vector<std::string>& entries, const std::string& typed) {
    if (std::find(entries.begin(), entries.end(), typed) == entries.end()) throw ListIndexError();
    return typed;
}

// The connect step; true when the export button would now be enabled.
bool Connect(Source& source, StatusTable& statuses, const std::string& folder, const std::string& entry) {
    const std::string ini_section_index = FindSection(folder, entry);
    const std::string engine = ReadSectionValue(folder, ini_section_index, "engine");
    PerformLog("Sekcja: " + ini_section_index);
    PerformLog("Polaczenie: " + ReadSectionValue(folder, ini_section_index, "description"));
    PerformLog("Typ: " + engine);
    if (!IsSupported(engine)) {
        PerformLog("Blad: nie wspieramy bazy tego typu \"" + engine + "\" , proszę kontaktowac sie z " +
                   product::kSupportEmail);
        return false;
    }
    SourceValues values;
    const auto read = [&](const char* key) { return ReadSectionValue(folder, ini_section_index, key); };
    if (engine == "MySQL") {
        values.database = read("database");
        values.hostname = read("hostname");
        values.password = read("password");
        values.username = read("username");
        values.port = read("port");
    } else {
        values.folder = folder;
        values.dbfile = read("dbfile");
    }
    source.OpenSource(engine, values);
    PerformLog("Polaczono z baza, program gotowy do eksportu. Nacisnij przycisk Dalej aby zacząć");
    source.BindSource(engine);
    PopulateStatusGrid(source, statuses);
    return true;
}

// The export step; true when the import file is complete.
bool Export(Source& source, const StatusTable& statuses, const std::string& folder, const std::string& entry) {
    const std::string ini_section_index = FindSection(folder, entry);
    const std::string engine = ReadSectionValue(folder, ini_section_index, "engine");
    if (!IsSupported(engine)) {
        PerformLog(std::string("Blad: nie wspieramy jeszcze bazy tego typu, proszę kontaktowac sie z ") +
                   product::kSupportEmail);
        return false;
    }
    if (!PerformExport(source, statuses, PerformLog)) return false;
    PerformLog("Zakonczono");
    PerformLog(std::string(54, '-'));
    PerformLog("Dane eksportu znajduja sie w pliku: " + ImportFilePath());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A file-size limit must end in a file error, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: headless-export DRUV_FOLDER [ENTRY]\n";
        return 2;
    }
    const std::string folder = argv[1];
    try {
        const std::vector<std::string> entries = ListDatabases(folder);
        if (argc == 2) {
            for (const std::string& entry : entries) std::cout << entry << '\n';
            return 0;
        }
        Source source;
        StatusTable statuses;
        const std::string entry = SelectedEntry(entries, argv[2]);
        if (!Connect(source, statuses, folder, entry)) return 1;
        return Export(source, statuses, folder, entry) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cout << std::flush;
        std::cerr << error.what() << '\n';
        return 1;
    }
}
