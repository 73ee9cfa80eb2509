// The site register at a company's size: 10,000 sites with 10 versions each. Prints,
// each as a ratio to its target: the search as the operator types (each keystroke's
// list, < 30 ms), opening a site (its record and newest image, < 20 ms), a history of
// 100 versions with the field differences of one pair (< 100 ms), and saving a version
// (< 10 ms on SQLite, < 30 ms on a local PostgreSQL).
//   bench_register [--smoke]
// SQLite in a temporary folder, or the PostgreSQL register TARNEX_BENCH_REGISTER names
// (an empty database; bench/register_postgres.sh starts a private server for it).
// --smoke: 300 sites, a few rounds.
#include "bench/BenchSupport.h"
#include "image/FieldCatalogue.h"
#include "image/FieldDifferences.h"
#include "register/Register.h"
#include "register/SearchText.h"
#include "register/SqlConnection.h"
#include "register/SqlRuntime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tarnex;
using bench::Clock;

// Each populated site gets versions 1 to 10, and its head column is set to this number.
constexpr int kVersionsPerSite = 10;
// The long-history site ends with versions 1 to 100.
constexpr int kLongHistory = 100;

// Site s takes its group from kCities[s % 5] and kDistricts[(s / 5) % 6]. For s = 7 that is
// Казань/Юг, and the address is kStreets[0], "Ленина", with number 7 % 97 + 1 = 8.
const char* const kCities[] = {"Москва", "Тверь", "Казань", "Самара", "Пермь"};
const char* const kDistricts[] = {"Север", "Юг", "Запад", "Восток", "Центр", "Пригород"};
const char* const kStreets[] = {"Ленина", "Мира", "Садовая", "Лесная", "Заводская", "Новая", "Речная"};

// Turns the register's byte string into a QByteArray so it can be bound as a blob parameter.
QByteArray Bytes(const ConfigurationImage& image)
{
    const std::string bytes = reg::ImageBytes(image);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

double Milliseconds(Clock::time_point from)
{
    return 1000.0 * bench::SecondsBetween(from, Clock::now());
}

// Prints the register's message and exits with status 1 at once, leaving any temporary folder in
// place.
void Fail(const reg::RegisterError& error)
{
    std::fprintf(stderr, "bench_register: %s\n", error.message.c_str());
    std::exit(1);
}

// Unwraps an outcome or ends the process through Fail. The value is moved out because the outcome
// is a by-value parameter.
template <class T>
T Must(reg::Outcome<T> outcome)
{
    if (!outcome.ok())
        Fail(outcome.error);
    return std::move(*outcome);
}

// Every site and version in one transaction, row by row as the register writes them.
void Populate(reg::Register& reg, int sites, std::mt19937& random)
{
    // Rows go in through the connection's SQL rather than AddSite and Commit. That lets one
    // transaction cover every site, which keeps filling the register quick.
    reg::SqlConnection& db = reg.connection();
    if (auto error = db.Begin())
        Fail(error);
    ConfigurationImage base;
    ApplyDefaults(base);
    const CatalogueField* phone = FindField("connection.1.phone");
    const CatalogueField* delay = FindField("perimeter.1.entry_delay");
    for (int s = 1; s <= sites; ++s) {
        const std::string name = "Объект " + std::to_string(s);
        const std::string group = std::string(kCities[s % 5]) + "/" + kDistricts[(s / 5) % 6];
        const std::string address = "ул. " + std::string(kStreets[s % 7]) + ", " + std::to_string(s % 97 + 1);
        const std::string customer = "ООО Клиент " + std::to_string(s % 1500);
        // For s = 1 the IMEI is "3569380" + "10000001". The typed prefix "35693801000" therefore
        // matches every site whose 10000000 + s starts with 1000, that is s below 10000.
        const std::string imei = "3569380" + std::to_string(10000000 + s);
        ConfigurationImage image = base;
        // A random number from 1000000 to 9999999 after "+7916", so the typed "+79161" finds only
        // part of the sites.
        SetField(image, *phone, FieldValue("+7916" + std::to_string(1000000 + random() % 9000000)));
        // The search text comes from the same function and fields the search reads, so the
        // searches below match these rows as they match sites the register adds.
        const std::string search = reg::SearchText({name, address, customer, group, imei}, image);
        // Ids are given explicitly (s), and head names the last of the kVersionsPerSite versions
        // inserted next.
        if (auto error = db.Exec(QStringLiteral("INSERT INTO sites (id, name, address, customer, group_path, imei, head, "
                                                "search_text) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {s, QString::fromStdString(name), QString::fromStdString(address),
                                  QString::fromStdString(customer), QString::fromStdString(group),
                                  QString::fromStdString(imei), kVersionsPerSite, QString::fromStdString(search)}))
            Fail(error);
        // Version v sets entry delay 1 to v, so neighbouring versions differ in that one field.
        // Parent v - 1 makes version 1's parent 0.
        for (int v = 1; v <= kVersionsPerSite; ++v) {
            SetField(image, *delay, FieldValue(static_cast<long>(v)));
            if (auto error = db.Exec(QStringLiteral("INSERT INTO versions (site_id, number, image, saved_at, operator, "
                                                    "action, parent) VALUES (?, ?, ?, ?, ?, 'saved', ?)"),
                                     {s, v, Bytes(image), QStringLiteral("2025-03-01T10:00:00+03:00"),
                                      QStringLiteral("bench"), v - 1}))
                Fail(error);
        }
    }
    // Inserting explicit ids does not advance a PostgreSQL serial sequence. setval moves it to the
    // largest id so that AddSite later gets a fresh id instead of 1.
    if (db.engine() == reg::Engine::PostgreSQL)
        db.Exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('sites', 'id'), (SELECT max(id) FROM sites))"));
    if (auto error = db.Commit())
        Fail(error);
}

// Prints the time and its ratio to the target; above 1 means the target is missed. For example, 15
// ms against 30 prints 0.50.
void Line(const char* what, double ms, double target)
{
    std::printf("  %-50s %8.2f ms  (target %3.0f ms: %.2f)\n", what, ms, target, ms / target);
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = bench::SmokeRun(argc, argv);
    const int sites = smoke ? 300 : 10000;
    const reg::SqlRuntime runtime;
    const char* server = std::getenv("TARNEX_BENCH_REGISTER");
    std::string folder;
    std::string where;
    // A non-empty TARNEX_BENCH_REGISTER picks that register. Otherwise an SQLite file is made in a
    // new temporary folder, which is removed at the end.
    if (server != nullptr && *server != '\0') {
        where = server;
    } else {
        char pattern[] = "/tmp/tarnex-bench-register-XXXXXX";
        folder = ::mkdtemp(pattern);
        where = folder + "/register.sqlite";
    }
    const auto location = reg::ParseLocation(where);
    if (!location.location) {
        std::fprintf(stderr, "bench_register: %s\n", location.error.c_str());
        return 1;
    }
    const bool postgres = location.location->engine == reg::Engine::PostgreSQL;
    auto reg = Must(reg::Register::Open(*location.location));
    // A fixed seed gives each run the same phone numbers, site picks and commit targets.
    std::mt19937 random(2025);

    auto start = Clock::now();
    Populate(*reg, sites, random);
    std::printf("register on %s: %d sites x %d versions, made in %.1f s\n", postgres ? "PostgreSQL" : "SQLite", sites,
                kVersionsPerSite, bench::SecondsBetween(start, Clock::now()));

    // The list of every site, as it opens.
    start = Clock::now();
    const std::size_t listed = Must(reg->Sites({})).size();
    const double list = Milliseconds(start);

    // Search as you type: at each prefix of what the operator types, the sites it finds
    // (the list shows those of its rows).
    const std::vector<std::string> typed{"Москва Север", "ленина 5", "+79161", "Клиент 14", "35693801000"};
    double searchTotal = 0, searchWorst = 0;
    int keystrokes = 0;
    std::size_t rows = 0;
    for (const auto& text : typed) {
        const QString all = QString::fromStdString(text);
        // n counts QString characters, so Cyrillic text is cut at whole characters, not UTF-8
        // bytes. "Москва Север" makes 12 searches, and the five strings make 55 keystrokes in all.
        for (int n = 1; n <= all.size(); ++n) {
            start = Clock::now();
            rows += Must(reg->SearchSites({all.left(n).toStdString(), {}, 0})).size();
            const double ms = Milliseconds(start);
            searchTotal += ms;
            searchWorst = std::max(searchWorst, ms);
            ++keystrokes;
        }
    }

    // Opening a site: its record and its newest image.
    const int opens = smoke ? 20 : 200;
    start = Clock::now();
    for (int i = 0; i < opens; ++i) {
        const auto site = Must(reg->FindSite("Объект " + std::to_string(1 + random() % sites)));
        // Version number 0 is used here for the newest image; the commit loop below reads
        // newest.number from the same call.
        Must(reg->GetVersion(site.id, 0));
    }
    const double open = Milliseconds(start) / opens;

    // A long history: a site with 100 versions, listed, and one pair's differences.
    ConfigurationImage image;
    ApplyDefaults(image);
    reg::Site details;
    details.name = "Долгая история";
    // AddSite makes version 1. The loop adds versions 2 to 100, each with SIM PIN 1000 + v and
    // parent v - 1.
    const auto longSite = Must(reg->AddSite(details, image, reg::VersionAction::Saved, ""));
    const CatalogueField* pin = FindField("general.sim_pin");
    for (int v = 2; v <= kLongHistory; ++v) {
        reg::CommitRequest request;
        request.image = image;
        SetField(request.image, *pin, FieldValue(std::to_string(1000 + v)));
        request.parent = v - 1;
        Must(reg->Commit(longSite.id, request));
    }
    const int histories = smoke ? 3 : 20;
    std::size_t differences = 0;
    start = Clock::now();
    for (int i = 0; i < histories; ++i) {
        const auto history = Must(reg->History(longSite.id));
        const auto older = Must(reg->GetVersion(longSite.id, 10 + i));
        // Versions are numbered 1 to 100, so the history's size is the newest number. Each round
        // compares version 10 + i against version 100.
        const auto newer = Must(reg->GetVersion(longSite.id, static_cast<int>(history.size())));
        differences += FieldDifferences(older.image, newer.image).size();
    }
    const double history = Milliseconds(start) / histories;

    // Saving: an edit of a site's newest version.
    const int commits = smoke ? 10 : 100;
    const CatalogueField* delay = FindField("perimeter.2.entry_delay");
    double commitTotal = 0;
    for (int i = 0; i < commits; ++i) {
        // Picks an id from 1 to sites, the ids Populate inserted.
        const long long site = 1 + static_cast<long long>(random() % static_cast<unsigned>(sites));
        auto newest = Must(reg->GetVersion(site, 0));
        reg::CommitRequest request;
        request.image = newest.image;
        // The delay cycles through 11 to 50. Only the Commit call is timed, not the read before
        // it.
        SetField(request.image, *delay, FieldValue(static_cast<long>(11 + i % 40)));
        request.parent = newest.number;
        start = Clock::now();
        Must(reg->Commit(site, request));
        commitTotal += Milliseconds(start);
    }

    std::printf("  (the whole list, %zu rows, %.1f ms once; %d keystrokes found %zu sites, the worst in %.2f ms; %zu "
                "differences)\n",
                listed, list, keystrokes, rows, searchWorst, differences);
    Line("search, per keystroke (mean)", searchTotal / keystrokes, 30);
    Line("open a site", open, 20);
    Line("history of 100 versions + one pair's differences", history, 100);
    Line(postgres ? "commit (PostgreSQL)" : "commit (SQLite)", commitTotal / commits, postgres ? 30 : 10);
    // Closing the register first means the database file is no longer open when its folder is
    // removed.
    reg.reset();
    // Setting TARNEX_BENCH_KEEP leaves the SQLite folder for inspection and prints its path.
    if (!folder.empty() && std::getenv("TARNEX_BENCH_KEEP") == nullptr)
        std::filesystem::remove_all(folder);
    else if (!folder.empty())
        std::printf("kept %s\n", folder.c_str());
    return 0;
}
