// Writes a large DRUV database for the export benchmark: Polish texts of realistic
// lengths, a few values with XML markup characters, the same rows every time for
// the same sizes and seed.
//   generate-druv --sqlite FILE [--tsv DIR] [--schema FILE] [--clients N] [--repairs N]
//                 [--users N] [--types N] [--fields N] [--statuses N] [--seed N]
// --tsv also writes one file per table (TABLE.tsv) in the format MariaDB's
// LOAD DATA reads by default (tab-separated, backslash escapes, \N for NULL), so
// the server can be loaded with exactly the rows of the SQLite file.
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "file_handle.h"

#ifndef FIXORA_DRUV_SCHEMA
#define FIXORA_DRUV_SCHEMA ""
#endif

namespace {

// ---- randomness ------------------------------------------------------------

// splitmix64: fast, and the same sequence on every machine.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    std::int64_t Between(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(hi - lo + 1)));
    }
    // True with the given chance in percent.
    bool Percent(unsigned p) { return Below(100) < p; }
    template <typename T, std::size_t N>
    const T& Pick(const std::array<T, N>& items) {
        return items[Below(N)];
    }

  private:
    std::uint64_t state_;
};

// ---- values and table sinks ------------------------------------------------

struct Value {
    enum Kind { kNull, kInteger, kText } kind = kNull;
    std::int64_t integer = 0;
    std::string text;

    void SetNull() { kind = kNull; }
    void SetInt(std::int64_t v) {
        kind = kInteger;
        integer = v;
    }
    std::string& SetText() {
        kind = kText;
        text.clear();
        return text;
    }
    void SetText(std::string_view v) { SetText().assign(v); }
};

using Row = std::vector<Value>;

[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "generate-druv: %s\n", message.c_str());
    std::exit(1);
}

struct SqliteCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

class SqliteOutput {
  public:
    SqliteOutput(const std::string& path, const std::string& schema) {
        std::remove(path.c_str());
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) Fail("open " + path);
        // A throw-away file written in one go: no journal, no syncs.
        Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA page_size=4096;");
        Exec(schema);
        Exec("BEGIN");
    }
    void Finish() { Exec("COMMIT"); }

    sqlite3_stmt* Prepare(const std::string& table, std::size_t columns) {
        std::string sql = "INSERT INTO " + table + " VALUES (";
        for (std::size_t i = 0; i < columns; ++i) sql += i ? ",?" : "?";
        sql += ")";
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) Fail(sql);
        statements_.emplace_back(raw);
        return raw;
    }

    void Insert(sqlite3_stmt* statement, const Row& row) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int n = static_cast<int>(i + 1);
            const Value& v = row[i];
            int rc = SQLITE_OK;
            if (v.kind == Value::kNull) {
                rc = sqlite3_bind_null(statement, n);
            } else if (v.kind == Value::kInteger) {
                rc = sqlite3_bind_int64(statement, n, v.integer);
            } else {
                rc = sqlite3_bind_text(statement, n, v.text.data(), static_cast<int>(v.text.size()),
                                       SQLITE_STATIC);
            }
            if (rc != SQLITE_OK) Fail("bind");
        }
        if (sqlite3_step(statement) != SQLITE_DONE) Fail("insert");
        sqlite3_reset(statement);
    }

  private:
    void Exec(const std::string& sql) {
        if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
    }
    [[noreturn]] void Fail(const std::string& what) {
        Die("SQLite: " + what + ": " + (db_ ? sqlite3_errmsg(db_.get()) : "out of memory"));
    }

    std::unique_ptr<sqlite3, SqliteCloser> db_;
    std::vector<StatementHandle> statements_;
};

// One table as LOAD DATA's default text format.
class TsvOutput {
  public:
    TsvOutput(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
        if (!file_) Die("cannot create " + path);
        line_.reserve(64 * 1024);
    }
    void Insert(const Row& row) {
        line_.clear();
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) line_ += '\t';
            const Value& v = row[i];
            if (v.kind == Value::kNull) {
                line_ += "\\N";
            } else if (v.kind == Value::kInteger) {
                line_ += std::to_string(v.integer);
            } else {
                for (const char c : v.text) {
                    switch (c) {
                        case '\\':
                            line_ += "\\\\";
                            break;
                        case '\t':
                            line_ += "\\t";
                            break;
                        case '\n':
                            line_ += "\\n";
                            break;
                        case '\r':
                            line_ += "\\r";
                            break;
                        case '\0':
                            line_ += "\\0";
                            break;
                        default:
                            line_ += c;
                    }
                }
            }
        }
        line_ += '\n';
        if (std::fwrite(line_.data(), 1, line_.size(), file_.get()) != line_.size())
            Die("cannot write " + path_);
    }
    void Finish() {
        if (std::fclose(file_.release()) != 0) Die("cannot write " + path_);
    }

  private:
    std::string path_;
    fixora::FileHandle file_;
    std::string line_;
};

// A table written to the SQLite file and, when asked, to its TSV file.
class Table {
  public:
    Table(SqliteOutput& sqlite, const std::string& tsv_dir, const std::string& name,
          std::size_t columns)
        : sqlite_(sqlite), statement_(sqlite.Prepare(name, columns)), row_(columns) {
        if (!tsv_dir.empty()) tsv_ = std::make_unique<TsvOutput>(tsv_dir + "/" + name + ".tsv");
    }
    Value& operator[](std::size_t i) { return row_[i]; }
    void Insert() {
        sqlite_.Insert(statement_, row_);
        if (tsv_) tsv_->Insert(row_);
        for (Value& v : row_) v.SetNull();
    }
    void Finish() {
        if (tsv_) tsv_->Finish();
    }

  private:
    SqliteOutput& sqlite_;
    sqlite3_stmt* statement_;
    std::unique_ptr<TsvOutput> tsv_;
    Row row_;
};

// ---- Polish texts ----------------------------------------------------------

using Words = std::array<std::string_view, 32>;

constexpr Words kMaleNames = {
    "Jan",      "Piotr",    "Krzysztof", "Andrzej",    "Tomasz",   "Paweł",     "Michał",
    "Marcin",   "Łukasz",   "Grzegorz",  "Mateusz",    "Wojciech", "Jakub",     "Bartłomiej",
    "Kamil",    "Rafał",    "Adam",      "Zbigniew",   "Jerzy",    "Stanisław", "Józef",
    "Dariusz",  "Mariusz",  "Sławomir",  "Przemysław", "Maciej",   "Szymon",    "Damian",
    "Radosław", "Zdzisław", "Ryszard",   "Kazimierz"};
constexpr Words kFemaleNames = {
    "Anna",    "Katarzyna",  "Małgorzata", "Agnieszka", "Barbara", "Ewa",      "Magdalena",
    "Joanna",  "Aleksandra", "Zofia",      "Dorota",    "Beata",   "Żaneta",   "Jolanta",
    "Łucja",   "Monika",     "Teresa",     "Elżbieta",  "Grażyna", "Halina",   "Urszula",
    "Iwona",   "Renata",     "Bożena",     "Justyna",   "Natalia", "Karolina", "Weronika",
    "Jadwiga", "Krystyna",   "Marianna",   "Wiesława"};
// Surnames given in the masculine form; -ski/-cki/-dzki take -ska/-cka/-dzka for women.
constexpr std::array<std::string_view, 64> kSurnames = {
    "Kowalski",    "Nowak",      "Wiśniewski",  "Wójcik",     "Kowalczyk",   "Kamiński",
    "Lewandowski", "Zieliński",  "Szymański",   "Woźniak",    "Dąbrowski",   "Kozłowski",
    "Jankowski",   "Mazur",      "Kwiatkowski", "Krawczyk",   "Piotrowski",  "Grabowski",
    "Nowakowski",  "Pawłowski",  "Michalski",   "Król",       "Wieczorek",   "Jabłoński",
    "Wróbel",      "Majewski",   "Olszewski",   "Stępień",    "Jaworski",    "Malinowski",
    "Górski",      "Sikora",     "Baran",       "Duda",       "Szewczyk",    "Ostrowski",
    "Tomaszewski", "Pietrzak",   "Zalewski",    "Wróblewski", "Marciniak",   "Jasiński",
    "Zawadzki",    "Bąk",        "Jakubowski",  "Sadowski",   "Włodarczyk",  "Chmielewski",
    "Czarnecki",   "Sokołowski", "Urbański",    "Kubiak",     "Szczepański", "Kucharski",
    "Wilk",        "Lis",        "Mazurek",     "Wysocki",    "Kaźmierczak", "Głowacki",
    "Zakrzewski",  "Kołodziej",  "Ziółkowski",  "Przybylski"};

struct City {
    std::string_view name;
    int postal_prefix;
};
constexpr std::array<City, 32> kCities = {{
    {"Warszawa", 0},       {"Kraków", 30},    {"Łódź", 90},
    {"Wrocław", 50},       {"Poznań", 60},    {"Gdańsk", 80},
    {"Szczecin", 70},      {"Bydgoszcz", 85}, {"Lublin", 20},
    {"Białystok", 15},     {"Katowice", 40},  {"Gdynia", 81},
    {"Częstochowa", 42},   {"Radom", 26},     {"Toruń", 87},
    {"Rzeszów", 35},       {"Kielce", 25},    {"Olsztyn", 10},
    {"Zielona Góra", 65},  {"Opole", 45},     {"Gorzów Wielkopolski", 66},
    {"Bielsko-Biała", 43}, {"Rybnik", 44},    {"Elbląg", 82},
    {"Płock", 9},          {"Wałbrzych", 58}, {"Tarnów", 33},
    {"Chorzów", 41},       {"Koszalin", 75},  {"Kalisz", 62},
    {"Legnica", 59},       {"Nowy Sącz", 33},
}};

constexpr Words kStreets = {"ul. Marszałkowska",
                            "ul. Piotrkowska",
                            "ul. Długa",
                            "ul. Grunwaldzka",
                            "ul. Mickiewicza",
                            "ul. Słowackiego",
                            "ul. Kościuszki",
                            "ul. Jana Pawła II",
                            "al. Niepodległości",
                            "ul. Żeromskiego",
                            "ul. 3 Maja",
                            "ul. Polna",
                            "ul. Leśna",
                            "ul. Ogrodowa",
                            "ul. Lipowa",
                            "ul. Kwiatowa",
                            "ul. Szkolna",
                            "ul. Łąkowa",
                            "ul. Sienkiewicza",
                            "ul. Wojska Polskiego",
                            "os. Piastów",
                            "pl. Wolności",
                            "ul. Żwirki i Wigury",
                            "ul. Armii Krajowej",
                            "ul. Źródlana",
                            "ul. Bohaterów Westerplatte",
                            "ul. Konstytucji 3 Maja",
                            "ul. Świętokrzyska",
                            "ul. Ks. Józefa Poniatowskiego",
                            "ul. Krótka",
                            "ul. Główna",
                            "al. Jerozolimskie"};

constexpr Words kCompanyWords = {
    "Handel",    "Usługi", "Budownictwo", "Transport",   "Serwis",  "Instalacje", "Logistyka",
    "Projekt",   "Ogrody", "Elektro",     "Medica",      "Invest",  "Consulting", "Druk",
    "Meble",     "Auto",   "Stal",        "Bud",         "Energia", "Finanse",    "Optyka",
    "Piekarnia", "Apteka", "Hurtownia",   "Kancelaria",  "Biuro",   "Agencja",    "Studio",
    "Pracownia", "Zakład", "Drukarnia",   "Wulkanizacja"};

constexpr Words kMailDomains = {
    "gmail.com",    "wp.pl",         "onet.pl",     "o2.pl",        "interia.pl",     "poczta.fm",
    "op.pl",        "tlen.pl",       "outlook.com", "yahoo.com",    "gazeta.pl",      "vp.pl",
    "neostrada.pl", "icloud.com",    "firma.pl",    "biuro.com.pl", "go2.pl",         "autograf.pl",
    "spoko.pl",     "buziaczek.pl",  "int.pl",      "hotmail.com",  "protonmail.com", "mail.com",
    "post.pl",      "serwis.pl",     "home.pl",     "kki.pl",       "orange.pl",      "plusnet.pl",
    "wp.eu",        "poczta.onet.pl"};

constexpr Words kClientNotes = {"Stały klient, rabat 5%",
                                "Płaci przelewem, termin 14 dni",
                                "Klient VIP <zawsze priorytet>",
                                "Nie odbiera telefonów, pisać SMS",
                                "Rabat 10% & darmowa diagnoza",
                                "Faktura na firmę, NIP w systemie",
                                "Prosi o kontakt mailowy",
                                "Odbiera osobiście po 17:00",
                                "Dzwonić tylko na drugi numer",
                                "Zalega z płatnością za poprzednią naprawę",
                                "Klient z polecenia",
                                "Ma umowę serwisową do końca roku",
                                "Wymaga potwierdzenia wyceny przed naprawą",
                                "Preferuje kontakt przez sekretariat",
                                "Kilka urządzeń w firmie, rozliczenie zbiorcze",
                                "Klient zagraniczny, mówi po angielsku",
                                "Zgoda na przetwarzanie danych osobowych podpisana",
                                "Uwaga: \"trudny\" klient, wszystko na piśmie",
                                "Przywozi sprzęt kurierem",
                                "Płatność gotówką przy odbiorze",
                                "Adres do korespondencji inny niż siedziba",
                                "Serwis gwarancyjny przez sklep",
                                "Zniżka dla emerytów",
                                "Nie wysyłać newslettera",
                                "Odbiór przez pełnomocnika",
                                "Zawsze prosi o zwrot wymienionych części",
                                "Kontakt: pani Ela z księgowości",
                                "Firma w likwidacji",
                                "Klient od 2012 roku",
                                "Ma konto w sklepie internetowym",
                                "Wystawiać paragon, nie fakturę",
                                "Klient > 50 zleceń rocznie"};

struct Kind {
    std::string_view name;
    std::array<std::string_view, 6> models;
};
constexpr std::array<Kind, 20> kKinds = {{
    {"Laptop",
     {"Lenovo ThinkPad T480", "Dell Latitude 5420", "HP ProBook 450 G8", "ASUS VivoBook 15 X512",
      "Acer Aspire 5 A515-56", "Apple MacBook Air M1 13\""}},
    {"Komputer stacjonarny",
     {"Dell OptiPlex 7070", "HP EliteDesk 800 G4", "Lenovo ThinkCentre M720q", "Actina Komputer PC",
      "Optimus Platinum", "składak (i5, 16 GB RAM)"}},
    {"Drukarka",
     {"HP LaserJet Pro M404dn", "Brother HL-L2350DW", "Canon PIXMA MG3650S", "Epson EcoTank L3150",
      "Kyocera ECOSYS P2040dn", "Samsung Xpress M2026"}},
    {"Telefon komórkowy",
     {"Samsung Galaxy S21", "Apple iPhone 12", "Xiaomi Redmi Note 10 Pro", "Motorola Moto G60",
      "Huawei P30 Lite", "OnePlus Nord 2"}},
    {"Tablet",
     {"Apple iPad 9 gen.", "Samsung Galaxy Tab A7", "Lenovo Tab M10", "Huawei MatePad T10",
      "Xiaomi Pad 5", "Amazon Kindle Paperwhite"}},
    {"Monitor",
     {"Dell P2419H", "LG 27UL500-W", "Samsung C24F390", "iiyama ProLite X2483HSU", "AOC 24G2U",
      "BenQ GW2480"}},
    {"Konsola do gier",
     {"Sony PlayStation 4 Slim", "Sony PlayStation 5", "Microsoft Xbox One S", "Nintendo Switch",
      "Microsoft Xbox Series S", "Nintendo Switch Lite"}},
    {"Aparat fotograficzny",
     {"Canon EOS 2000D", "Nikon D3500", "Sony Alpha A6000", "Fujifilm X-T30",
      "Panasonic Lumix FZ82", "Olympus OM-D E-M10"}},
    {"Smartwatch",
     {"Apple Watch Series 6", "Samsung Galaxy Watch 4", "Garmin Forerunner 245", "Xiaomi Mi Band 6",
      "Huawei Watch GT 2", "Amazfit GTS 2"}},
    {"Router",
     {"TP-Link Archer C6", "ASUS RT-AX58U", "Netgear R6400", "MikroTik hAP ac2", "Huawei B535",
      "Ubiquiti EdgeRouter X"}},
    {"Zasilacz UPS",
     {"APC Back-UPS 700", "Eaton 5E 850i", "EVER Sinline 1200", "CyberPower VP1000ELCD",
      "Green Cell UPS03", "Orvaldi 855"}},
    {"Telewizor",
     {"Samsung UE50TU7022K", "LG 55UN7300", "Philips 43PUS7505", "Sony KD-49XF7005", "TCL 50P615",
      "Hisense 55A7100F"}},
    {"Słuchawki",
     {"Sony WH-1000XM4", "JBL Tune 500BT", "Apple AirPods Pro", "Samsung Galaxy Buds+",
      "Bose QuietComfort 35 II", "Sennheiser HD 450BT"}},
    {"Ekspres do kawy",
     {"DeLonghi Magnifica S", "Philips EP2220/10", "Siemens EQ.6 plus", "Krups EA8108", "Jura E6",
      "Saeco PicoBaristo"}},
    {"Hulajnoga elektryczna",
     {"Xiaomi Mi Electric Scooter 3", "Segway Ninebot E22E", "Motus Scooty 10", "Kugoo S1 Pro",
      "Xiaomi Pro 2", "Segway Ninebot Max G30"}},
    {"Dysk zewnętrzny",
     {"WD Elements 2 TB", "Seagate Expansion 4 TB", "Samsung T5 500 GB",
      "Toshiba Canvio Basics 1 TB", "LaCie Rugged 2 TB", "Kingston XS2000 1 TB"}},
    {"Karta graficzna",
     {"MSI GeForce GTX 1660 Super", "Gigabyte RTX 3060 Eagle", "ASUS Radeon RX 580",
      "Palit RTX 2060 Dual", "Sapphire Pulse RX 6600", "Zotac GTX 1050 Ti Mini"}},
    {"Płyta główna",
     {"ASUS PRIME B450M-A", "MSI B550 Tomahawk", "Gigabyte B460M DS3H", "ASRock H310CM-HDV",
      "ASUS ROG Strix Z490-E", "MSI A320M-A PRO"}},
    {"Projektor",
     {"Epson EB-X41", "BenQ MS550", "Optoma HD146X", "Acer X1228H", "ViewSonic PA503S",
      "LG PF50KS"}},
    {"Skaner & kopiarka",
     {"Canon CanoScan LiDE 300", "Epson Perfection V39", "Brother ADS-1200",
      "HP ScanJet Pro 2000 s1", "Fujitsu ScanSnap iX1500", "Plustek OpticSlim 2610"}},
}};

constexpr Words kDefects = {
    "Nie włącza się.",
    "Nie włącza się po zalaniu kawą, klient suszył suszarką.",
    "Pęknięty wyświetlacz, dotyk działa tylko w dolnej części ekranu.",
    "Bateria trzyma około 20 minut, urządzenie przegrzewa się podczas ładowania.",
    "Zacina papier i pokazuje błąd E-04 <pilne>.",
    "Głośny wentylator & przegrzewanie przy pracy.",
    "Nie ładuje się, gniazdo USB-C luźne.",
    "Brak obrazu, dioda zasilania miga na pomarańczowo.",
    "Restartuje się samoczynnie co kilka minut.",
    "Nie działa klawiatura, kilka klawiszy zapada się.",
    "Po aktualizacji systemu nie uruchamia się, pętla rozruchowa.",
    "Trzeszczy głośnik przy wyższej głośności.",
    "Nie wykrywa karty SIM.",
    "Wolno działa, prośba o czyszczenie i reinstalację systemu.",
    "Uszkodzony zawias, obudowa pęknięta przy lewym rogu.",
    "Smugi na wydrukach, drukuje blado.",
    "Nie łączy się z Wi-Fi, Bluetooth działa.",
    "Wyświetla komunikat \"Brak dysku rozruchowego\".",
    "Spadł z wysokości ok. 1 m, nie reaguje na przyciski.",
    "Zalany napojem, lepią się przyciski.",
    "Nie wciąga papieru z podajnika nr 2.",
    "Mikrofon nie działa podczas rozmów.",
    "Ekran miga przy jasności < 50%.",
    "Kamera pokazuje czarny obraz.",
    "Prośba o wycenę wymiany matrycy.",
    "Odłącza się zasilacz, kabel przetarty przy wtyczce.",
    "Brak dźwięku na słuchawkach, głośniki OK.",
    "Pojawiają się niebieskie ekrany z błędem MEMORY_MANAGEMENT.",
    "Urządzenie buczy i wyłącza się po kilku sekundach.",
    "Nie reaguje na pilota.",
    "Wymiana baterii na nową, oryginalną.",
    "Przegląd okresowy, czyszczenie."};

constexpr Words kSolutions = {
    "Wymieniono gniazdo ładowania, test 24h OK.",
    "Czyszczenie układu chłodzenia, wymiana pasty termoprzewodzącej.",
    "Wymiana matrycy na nową, zamiennik klasy A.",
    "Reinstalacja systemu, kopia danych na nośnik klienta.",
    "Wymiana baterii, kalibracja.",
    "Wymiana rolki pobierającej papier & czyszczenie ścieżki papieru.",
    "Naprawa ścieżek na płycie głównej po zalaniu, czyszczenie ultradźwiękowe.",
    "Wymiana klawiatury.",
    "Aktualizacja BIOS, test pamięci bez błędów.",
    "Wymiana zawiasów i ramki matrycy.",
    "Wymiana zasilacza na nowy.",
    "Wymiana głośnika.",
    "Wymiana dysku na SSD 512 GB, przeniesienie systemu.",
    "Naprawa nieopłacalna, zwrot bez naprawy.",
    "Klient zrezygnował z naprawy po wycenie.",
    "Wymiana modułu kamery.",
    "Lutowanie złącza zasilania.",
    "Wymiana kabla taśmowego wyświetlacza.",
    "Wymiana modułu Wi-Fi.",
    "Czyszczenie głowicy, test wydruku OK.",
    "Wymiana pamięci RAM (uszkodzony moduł).",
    "Wymiana wentylatora.",
    "Odblokowanie urządzenia po potwierdzeniu własności.",
    "Brak usterki, urządzenie działa poprawnie <test 48h>.",
    "Wymiana tylnej obudowy.",
    "Wymiana mikrofonu.",
    "Wymiana przycisku zasilania.",
    "Wymiana kondensatorów w zasilaczu.",
    "Konfiguracja sieci u klienta.",
    "Wymiana bębna i tonera.",
    "Naprawa gwarancyjna przez producenta.",
    "Wymiana płyty głównej."};

constexpr Words kComments = {"Klient prosi o kontakt telefoniczny przed naprawą.",
                             "Pilne!",
                             "Odbiór po 16:00.",
                             "Hasło do systemu podane na kartce w etui.",
                             "Bez ładowarki.",
                             "Z ładowarką i torbą.",
                             "Wycena do 300 zł bez pytania, powyżej dzwonić.",
                             "Klient czeka na SMS.",
                             "Sprzęt firmowy, faktura na firmę.",
                             "Urządzenie po wcześniejszej naprawie w innym serwisie.",
                             "Rysy na obudowie zgłoszone przy przyjęciu.",
                             "Kopia danych obowiązkowo!",
                             "Gwarancja producenta, zgłoszenie RMA.",
                             "Dostarczył kurier DPD.",
                             "Odbierze syn klienta.",
                             "Wysłać kurierem na adres z karty.",
                             "Klient ma zapasowy sprzęt, nie pilne.",
                             "Uwaga: dane wrażliwe & poufne.",
                             "Prosi o zachowanie starej baterii.",
                             "Płatność kartą przy odbiorze.",
                             "Drugie zgłoszenie tej samej usterki.",
                             "Reklamacja poprzedniej naprawy.",
                             "Zostawił etui i szkło.",
                             "Nie kasować danych.",
                             "Do ustalenia z szefem serwisu.",
                             "Klient \"z ulicy\", bez umowy.",
                             "Termin > 7 dni zaakceptowany.",
                             "Czekamy na część z Chin.",
                             "Sprzęt przywieziony w kartonie.",
                             "Pieczątka sklepu na karcie gwarancyjnej.",
                             "Klient płaci z góry.",
                             "Wymaga zamówienia części."};

constexpr std::array<std::string_view, 14> kFieldLabels = {"Kolor",           "Akcesoria",
                                                           "Numer seryjny",   "Hasło",
                                                           "Stan obudowy",    "Gwarancja do",
                                                           "Numer faktury",   "Kod PIN",
                                                           "Dodatkowe uwagi", "Nr zlecenia zewn.",
                                                           "Data zakupu",     "Sklep",
                                                           "IMEI & nr 2",     ""};
constexpr std::array<std::string_view, 10> kStatuses = {
    "Przyjęte",   "W naprawie",        "Diagnoza",        "Czeka na części",
    "Anulowane",  "Gotowe do odbioru", "Decyzja klienta", "Wysłane do serwisu zewnętrznego",
    "Reklamacja", "Oczekuje na wycenę"};
constexpr std::array<std::string_view, 8> kColours = {
    "czarny", "srebrny", "biały", "grafitowy", "złoty", "niebieski", "czerwony", "różowy"};
constexpr std::array<std::string_view, 8> kAccessories = {
    "ładowarka, etui",       "zasilacz", "bez akcesoriów", "kabel USB",
    "torba, zasilacz, mysz", "pudełko",  "pilot",          "karta pamięci 32 GB"};
constexpr std::array<std::string_view, 6> kCasing = {"rysy na obudowie",  "bez uszkodzeń",
                                                     "wgniecenie w rogu", "pęknięta ramka",
                                                     "ślady zalania",     "brak zaślepki"};
constexpr std::array<std::string_view, 6> kShops = {"Media Expert", "RTV Euro AGD", "x-kom",
                                                    "Komputronik",  "Allegro",      "Neonet"};

bool IsFemale(Random& rnd) { return rnd.Percent(50); }

void AppendSurname(std::string& out, std::string_view surname, bool female) {
    const std::size_t n = surname.size();
    if (female &&
        (surname.ends_with("ski") || surname.ends_with("cki") || surname.ends_with("dzki"))) {
        out.append(surname.substr(0, n - 1));
        out += 'a';
    } else {
        out.append(surname);
    }
}

// Polish letters as an e-mail address takes them.
void AppendAscii(std::string& out, std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, char>, 18> kMap = {{
        {"ą", 'a'},
        {"ć", 'c'},
        {"ę", 'e'},
        {"ł", 'l'},
        {"ń", 'n'},
        {"ó", 'o'},
        {"ś", 's'},
        {"ź", 'z'},
        {"ż", 'z'},
        {"Ą", 'a'},
        {"Ć", 'c'},
        {"Ę", 'e'},
        {"Ł", 'l'},
        {"Ń", 'n'},
        {"Ó", 'o'},
        {"Ś", 's'},
        {"Ź", 'z'},
        {"Ż", 'z'},
    }};
    for (std::size_t i = 0; i < text.size();) {
        bool mapped = false;
        for (const auto& [from, to] : kMap) {
            if (text.substr(i, from.size()) == from) {
                out += to;
                i += from.size();
                mapped = true;
                break;
            }
        }
        if (mapped) continue;
        const char c = text[i++];
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c + 32);
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += c;
        }
    }
}

void AppendNumber(std::string& out, std::int64_t v) { out += std::to_string(v); }

void AppendDigits(std::string& out, Random& rnd, int count) {
    for (int i = 0; i < count; ++i) out += static_cast<char>('0' + rnd.Below(10));
}

void AppendPhone(std::string& out, Random& rnd) {
    switch (rnd.Below(6)) {
        case 0:
            out += "+48 ";
            AppendDigits(out, rnd, 3), out += ' ', AppendDigits(out, rnd, 3), out += ' ',
                AppendDigits(out, rnd, 3);
            break;
        case 1:
            AppendDigits(out, rnd, 3), out += '-', AppendDigits(out, rnd, 3), out += '-',
                AppendDigits(out, rnd, 3);
            break;
        case 2:
            out += '(', AppendDigits(out, rnd, 2), out += ") ", AppendDigits(out, rnd, 3),
                out += ' ';
            AppendDigits(out, rnd, 2), out += ' ', AppendDigits(out, rnd, 2);
            break;
        case 3:
            AppendDigits(out, rnd, 9);
            break;
        case 4:
            out += "tel. ", AppendDigits(out, rnd, 2), out += ' ', AppendDigits(out, rnd, 3),
                out += ' ';
            AppendDigits(out, rnd, 2), out += ' ', AppendDigits(out, rnd, 2), out += " wew. ";
            AppendDigits(out, rnd, 2);
            break;
        default:
            out += "kom. ", AppendDigits(out, rnd, 3), out += ' ', AppendDigits(out, rnd, 3),
                out += ' ';
            AppendDigits(out, rnd, 3);
    }
}

void AppendNip(std::string& out, Random& rnd) {
    switch (rnd.Below(4)) {
        case 0:
            AppendDigits(out, rnd, 10);
            break;
        case 1:
            out += "PL ";
            [[fallthrough]];
        default:
            AppendDigits(out, rnd, 3), out += '-', AppendDigits(out, rnd, 3), out += '-';
            AppendDigits(out, rnd, 2), out += '-', AppendDigits(out, rnd, 2);
    }
}

// One or more sentences of a pool, for texts of varying length.
void AppendSentences(std::string& out, Random& rnd, const Words& pool, int max_sentences) {
    const int n = 1 + static_cast<int>(rnd.Below(static_cast<std::uint64_t>(max_sentences)));
    for (int i = 0; i < n; ++i) {
        if (i) out += ' ';
        out.append(rnd.Pick(pool));
    }
}

void AppendSerial(std::string& out, Random& rnd) {
    static constexpr std::string_view kAlnum = "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789";
    if (rnd.Percent(20)) out += "S/N ";
    const int n = 8 + static_cast<int>(rnd.Below(7));
    for (int i = 0; i < n; ++i) out += kAlnum[rnd.Below(kAlnum.size())];
}

// ---- the tables --------------------------------------------------------------

struct Sizes {
    std::int64_t clients = 50000;
    std::int64_t repairs = 200000;
    std::int64_t users = 30;
    std::int64_t types = 20;
    std::int64_t fields = 14;
    std::int64_t statuses = 10;
    std::uint64_t seed = 20240611;
};

constexpr std::int64_t kFirstRepairDate = 1420070400;  // 2015-01-01
constexpr std::int64_t kLastRepairDate = 1735603200;   // 2024-12-31

// Empty texts in DRUV are sometimes '' and sometimes NULL.
void SetEmpty(Value& v, Random& rnd) {
    if (rnd.Percent(50)) {
        v.SetNull();
    } else {
        v.SetText("");
    }
}

void WriteVersions(Table& t) {
    const std::array<std::pair<std::string_view, std::int64_t>, 3> versions = {
        {{"2.3.1", 1500000000}, {"2.5.2 R&D", 1700000000}, {"2.4.0", 1600000000}}};
    for (const auto& [text, date] : versions) {
        t[0].SetText(text);
        t[1].SetInt(date);
        t.Insert();
    }
}

void WriteStatuses(Table& t, const Sizes& sizes) {
    for (std::int64_t i = 0; i < sizes.statuses; ++i) {
        t[0].SetInt(i);
        std::string& text = t[1].SetText();
        text.append(kStatuses[static_cast<std::size_t>(i) % kStatuses.size()]);
        if (i >= static_cast<std::int64_t>(kStatuses.size())) {
            text += ' ';
            AppendNumber(text, i);
        }
        t.Insert();
    }
}

void WriteUsers(Table& t, const Sizes& sizes, Random& rnd) {
    for (std::int64_t i = 1; i <= sizes.users; ++i) {
        t[0].SetInt(i);
        std::string& name = t[1].SetText();
        if (i == 1) {
            name = "admin";
        } else if (i == 2) {
            name = "Kasia & Ola (recepcja)";
        } else {
            const bool female = IsFemale(rnd);
            name.append(female ? rnd.Pick(kFemaleNames) : rnd.Pick(kMaleNames));
            name += ' ';
            AppendSurname(name, rnd.Pick(kSurnames), female);
        }
        if (i % 10 == 7) {
            t[2].SetNull();
        } else {
            t[2].SetInt(i % 6 == 5 ? 0 : 1);
        }
        t[3].SetInt(i <= 3 ? 0 : 1 + static_cast<std::int64_t>(rnd.Below(3)));
        t.Insert();
    }
}

void WriteClients(Table& t, const Sizes& sizes, Random& rnd) {
    for (std::int64_t id = 1; id <= sizes.clients; ++id) {
        const bool female = IsFemale(rnd);
        const std::string_view first = female ? rnd.Pick(kFemaleNames) : rnd.Pick(kMaleNames);
        const std::string_view surname = rnd.Pick(kSurnames);
        const bool business = rnd.Percent(25);
        t[0].SetInt(id);
        t[1].SetText(first);
        AppendSurname(t[2].SetText(), surname, female);
        if (business || rnd.Percent(4)) {
            std::string& company = t[3].SetText();
            switch (rnd.Below(6)) {
                case 0:
                    company += "P.H.U. \"";
                    AppendSurname(company, surname, false);
                    company += "\"";
                    break;
                case 1:
                    AppendSurname(company, surname, false);
                    company += " & Syn s.c.";
                    break;
                case 2:
                    company += rnd.Pick(kCompanyWords);
                    company += "-";
                    company += rnd.Pick(kCompanyWords);
                    company += " sp. z o.o.";
                    break;
                case 3:
                    company += "Firma Usługowa ";
                    company += first;
                    company += ' ';
                    AppendSurname(company, surname, female);
                    break;
                case 4:
                    company += rnd.Pick(kCompanyWords);
                    company += " ";
                    AppendSurname(company, surname, false);
                    company += " i Wspólnicy sp.j.";
                    break;
                default:
                    company += "Przedsiębiorstwo ";
                    company += rnd.Pick(kCompanyWords);
                    company += " S.A.";
            }
        } else {
            SetEmpty(t[3], rnd);
        }
        if (business) {
            AppendNip(t[4].SetText(), rnd);
        } else if (rnd.Percent(3)) {
            t[4].SetText("brak");
        } else {
            SetEmpty(t[4], rnd);
        }
        const City& city = rnd.Pick(kCities);
        if (rnd.Percent(92))
            t[5].SetText(rnd.Pick(kStreets));
        else
            SetEmpty(t[5], rnd);
        std::string& building = t[6].SetText();
        AppendNumber(building, rnd.Between(1, 180));
        if (rnd.Percent(10)) building += static_cast<char>('a' + rnd.Below(4));
        if (rnd.Percent(40))
            AppendNumber(t[7].SetText(), rnd.Between(1, 120));
        else
            SetEmpty(t[7], rnd);
        t[8].SetText(city.name);
        if (rnd.Percent(93)) {
            std::string& postal = t[9].SetText();
            if (city.postal_prefix < 10) postal += '0';
            AppendNumber(postal, city.postal_prefix);
            postal += '-';
            AppendDigits(postal, rnd, 3);
        } else {
            SetEmpty(t[9], rnd);
        }
        if (rnd.Percent(70)) {
            std::string& mail = t[10].SetText();
            AppendAscii(mail, first);
            mail += '.';
            AppendAscii(mail, t[2].text);
            if (rnd.Percent(30)) AppendNumber(mail, rnd.Between(1, 99));
            mail += '@';
            mail += rnd.Pick(kMailDomains);
        } else {
            SetEmpty(t[10], rnd);
        }
        if (rnd.Percent(10)) {
            std::string& mail = t[11].SetText();
            mail += business ? "biuro" : "kontakt";
            mail += '@';
            mail += rnd.Pick(kMailDomains);
        } else {
            SetEmpty(t[11], rnd);
        }
        if (rnd.Percent(88))
            AppendPhone(t[12].SetText(), rnd);
        else
            SetEmpty(t[12], rnd);
        if (rnd.Percent(25))
            AppendPhone(t[13].SetText(), rnd);
        else
            SetEmpty(t[13], rnd);
        if (rnd.Percent(45))
            AppendSentences(t[14].SetText(), rnd, kClientNotes, 2);
        else
            SetEmpty(t[14], rnd);
        t.Insert();
    }
}

void WriteTypes(Table& t, const Sizes& sizes) {
    for (std::int64_t i = 1; i <= sizes.types; ++i) {
        t[0].SetInt(i);
        std::string& name = t[1].SetText();
        name.append(kKinds[static_cast<std::size_t>(i - 1) % kKinds.size()].name);
        if (i > static_cast<std::int64_t>(kKinds.size())) {
            name += ' ';
            AppendNumber(name, i);
        }
        // A couple of hidden types, one with the flag never set.
        if (i % 9 == 0) {
            t[2].SetInt(0);
        } else if (i % 13 == 0) {
            t[2].SetNull();
        } else {
            t[2].SetInt(1);
        }
        t.Insert();
    }
}

void WriteFieldDefinitions(Table& t, const Sizes& sizes) {
    for (std::int64_t i = 1; i <= sizes.fields && i <= 14; ++i) {
        t[0].SetText("sField" + std::to_string(i));
        t[1].SetText(kFieldLabels[static_cast<std::size_t>(i - 1)]);
        t[2].SetInt(i == 3 ? 1 : 0);
        t.Insert();
    }
}

// Each repair has its own device row (DRUV keeps one hardware row per repair).
void WriteRepairs(Table& repairs, Table& hardware, const Sizes& sizes, Random& rnd) {
    const std::int64_t span = kLastRepairDate - kFirstRepairDate;
    for (std::int64_t id = 1; id <= sizes.repairs; ++id) {
        const std::size_t kind_index =
            rnd.Below(static_cast<std::uint64_t>(std::max<std::int64_t>(sizes.types, 1)));
        const Kind& kind = kKinds[kind_index % kKinds.size()];
        // Repairs are numbered in the order they came in.
        const std::int64_t added = kFirstRepairDate +
                                   span * (id - 1) / std::max<std::int64_t>(sizes.repairs, 1) +
                                   rnd.Between(0, 36000);
        const bool old = added < kLastRepairDate - 86400 * 60;

        hardware[0].SetInt(id);
        std::string& model = hardware[1].SetText();
        model.append(kind.models[rnd.Below(kind.models.size())]);
        if (sizes.types > 0 && rnd.Percent(98))
            hardware[2].SetInt(static_cast<std::int64_t>(kind_index) + 1);
        else
            hardware[2].SetInt(0);
        hardware[3].SetInt(old ? (rnd.Percent(90) ? 6 : rnd.Between(0, 5)) : rnd.Between(0, 6));
        hardware.Insert();

        repairs[0].SetInt(id);
        if (rnd.Percent(96)) {
            std::string& num = repairs[1].SetText();
            AppendNumber(num, 1 + id % 5000);
            num += '/';
            AppendNumber(num, 1970 + added / 31556952);
        } else {
            SetEmpty(repairs[1], rnd);
        }
        repairs[2].SetInt(added);
        repairs[3].SetInt(rnd.Percent(88) ? added + rnd.Between(1, 21) * 86400 : 0);
        switch (rnd.Below(6)) {
            case 0:
                AppendNumber(repairs[4].SetText(), rnd.Between(5, 120) * 10);
                repairs[4].text += ",00 zł";
                break;
            case 1:
                AppendNumber(repairs[4].SetText(), rnd.Between(5, 120) * 10);
                break;
            case 2:
                repairs[4].SetText("do "), AppendNumber(repairs[4].text, rnd.Between(1, 15) * 100),
                    repairs[4].text += " zł";
                break;
            case 3:
                repairs[4].SetText("1 "), AppendNumber(repairs[4].text, rnd.Between(100, 999)),
                    repairs[4].text += " zł";
                break;
            default:
                SetEmpty(repairs[4], rnd);
        }
        AppendSentences(repairs[5].SetText(), rnd, kDefects, 2);
        if (rnd.Percent(65))
            AppendSentences(repairs[6].SetText(), rnd, kSolutions, 1);
        else
            SetEmpty(repairs[6], rnd);
        if (rnd.Percent(60))
            AppendSentences(repairs[7].SetText(), rnd, kComments, 1);
        else
            SetEmpty(repairs[7], rnd);
        repairs[8].SetInt(sizes.clients > 0 ? rnd.Between(1, sizes.clients) : 0);
        repairs[9].SetInt(rnd.Percent(5) || sizes.users == 0 ? 0 : rnd.Between(1, sizes.users));
        repairs[10].SetInt(rnd.Percent(15) || sizes.users == 0 ? 0 : rnd.Between(1, sizes.users));
        repairs[11].SetInt(id);
        repairs[12].SetInt(sizes.statuses > 0 ? rnd.Between(0, sizes.statuses - 1) : 0);
        repairs[13].SetInt(rnd.Percent(15) ? 1 : 0);
        // sField1 .. sField14 are columns 14 .. 27.
        const auto field = [&repairs](int i) -> Value& {
            return repairs[static_cast<std::size_t>(13 + i)];
        };
        if (rnd.Percent(60))
            field(1).SetText(rnd.Pick(kColours));
        else
            SetEmpty(field(1), rnd);
        if (rnd.Percent(50))
            field(2).SetText(rnd.Pick(kAccessories));
        else
            SetEmpty(field(2), rnd);
        if (rnd.Percent(90))
            AppendSerial(field(3).SetText(), rnd);
        else
            SetEmpty(field(3), rnd);
        if (rnd.Percent(25))
            AppendDigits(field(4).SetText(), rnd, 4);
        else
            SetEmpty(field(4), rnd);
        if (rnd.Percent(40))
            field(5).SetText(rnd.Pick(kCasing));
        else
            SetEmpty(field(5), rnd);
        if (rnd.Percent(20)) {
            std::string& date = field(6).SetText();
            AppendNumber(date, rnd.Between(2024, 2027)), date += "-0",
                AppendNumber(date, rnd.Between(1, 9));
            date += "-1", AppendNumber(date, rnd.Between(0, 9));
        } else {
            SetEmpty(field(6), rnd);
        }
        if (rnd.Percent(20)) {
            std::string& invoice = field(7).SetText();
            invoice += "FV/", AppendNumber(invoice, rnd.Between(1, 999)), invoice += "/2023";
        } else {
            SetEmpty(field(7), rnd);
        }
        if (rnd.Percent(10))
            AppendDigits(field(8).SetText(), rnd, 4);
        else
            SetEmpty(field(8), rnd);
        if (rnd.Percent(10))
            field(9).SetText(rnd.Pick(kComments));
        else
            SetEmpty(field(9), rnd);
        if (rnd.Percent(5)) {
            std::string& external = field(10).SetText();
            external += "ZS-", AppendDigits(external, rnd, 6);
        } else {
            SetEmpty(field(10), rnd);
        }
        if (rnd.Percent(15)) {
            std::string& bought = field(11).SetText();
            AppendNumber(bought, rnd.Between(2015, 2024)), bought += "-1",
                AppendNumber(bought, rnd.Between(0, 2));
            bought += "-2", AppendNumber(bought, rnd.Between(0, 8));
        } else {
            SetEmpty(field(11), rnd);
        }
        if (rnd.Percent(15))
            field(12).SetText(rnd.Pick(kShops));
        else
            SetEmpty(field(12), rnd);
        if (rnd.Percent(20))
            AppendDigits(field(13).SetText(), rnd, 15);
        else
            SetEmpty(field(13), rnd);
        if (rnd.Percent(3))
            field(14).SetText("<brak>");
        else
            SetEmpty(field(14), rnd);
        repairs.Insert();
    }
}

std::string ReadSchema(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Die("cannot read the schema " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

[[noreturn]] void Usage() {
    std::fprintf(
        stderr,
        "usage: generate-druv --sqlite FILE [--tsv DIR] [--schema FILE] [--clients N] [--repairs "
        "N]\n"
        "                     [--users N] [--types N] [--fields N] [--statuses N] [--seed N]\n");
    std::exit(2);
}

std::int64_t ParseCount(const char* text) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (!*text || *end || v < 0) Usage();
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    Sizes sizes;
    std::string sqlite_path;
    std::string tsv_dir;
    std::string schema_path = FIXORA_DRUV_SCHEMA;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) Usage();
        const char* value = argv[++i];
        if (arg == "--sqlite")
            sqlite_path = value;
        else if (arg == "--tsv")
            tsv_dir = value;
        else if (arg == "--schema")
            schema_path = value;
        else if (arg == "--clients")
            sizes.clients = ParseCount(value);
        else if (arg == "--repairs")
            sizes.repairs = ParseCount(value);
        else if (arg == "--users")
            sizes.users = ParseCount(value);
        else if (arg == "--types")
            sizes.types = ParseCount(value);
        else if (arg == "--fields")
            sizes.fields = ParseCount(value);
        else if (arg == "--statuses")
            sizes.statuses = ParseCount(value);
        else if (arg == "--seed")
            sizes.seed = static_cast<std::uint64_t>(ParseCount(value));
        else
            Usage();
    }
    if (sqlite_path.empty() || schema_path.empty()) Usage();

    SqliteOutput db(sqlite_path, ReadSchema(schema_path));
    // One stream per table, so a size change in one table leaves the others' rows as they were.
    Random rnd_users(sizes.seed ^ 1), rnd_clients(sizes.seed ^ 2), rnd_repairs(sizes.seed ^ 3);
    {
        Table t(db, tsv_dir, "version", 2);
        WriteVersions(t);
        t.Finish();
    }
    {
        Table t(db, tsv_dir, "statusesconf", 2);
        WriteStatuses(t, sizes);
        t.Finish();
    }
    {
        Table t(db, tsv_dir, "users", 4);
        WriteUsers(t, sizes, rnd_users);
        t.Finish();
    }
    {
        Table t(db, tsv_dir, "clients", 15);
        WriteClients(t, sizes, rnd_clients);
        t.Finish();
    }
    {
        Table t(db, tsv_dir, "typesconf", 3);
        WriteTypes(t, sizes);
        t.Finish();
    }
    {
        Table t(db, tsv_dir, "fieldsconf", 3);
        WriteFieldDefinitions(t, sizes);
        t.Finish();
    }
    {
        Table repairs(db, tsv_dir, "repairs", 28);
        Table hardware(db, tsv_dir, "hardware", 4);
        WriteRepairs(repairs, hardware, sizes, rnd_repairs);
        repairs.Finish();
        hardware.Finish();
    }
    db.Finish();
    return 0;
}
