// The search road over many records: from a search condition to the filled
// grid through the program's own code (count, first page with its library
// name lookups, grid fill), the same code on one worker thread, and the two
// statements of the search (count, then page) run bare on one SQLite
// connection. Every case checks the count against the number of records the
// term was planted in, and the roads' pages cell by cell (first page, second
// page, and the first page in descending order).
//
// Usage: qm_bench_search [--quick] [--records N] [--runs N] [--workers N]
//   --quick    100,000 records, a correctness check of a few seconds.
//   --records  records per database; 1,000,000 by default.
//   --runs     timed runs per case (median quoted); 5, or 1 with --quick.
//   --workers  threads of the split scan; one per processor by default.
// Prints one line per case on standard output:
//   case=<name> records=<n> hits=<h> project_ms=<median> bare_ms=<median>
//   ratio=<project/bare> peak_rss_growth_mb=<m> single_ms=<median>
// (single_ms: the program's road on one worker; project_ms / single_ms is the
// gain from the threads alone) and exits 1 when any check fails (the reason
// goes to standard error).
#include <sqlite3.h>

#include <QApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "browse/main_window_logic.h"
#include "browse/result_page.h"
#include "app/widget_routines.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "search_database.h"

namespace {

constexpr int kPageSize = 200;
const QString kTable = QStringLiteral("qvsj_yh");
scan::Options g_scan;  // --workers sets its thread count
// The same split scan on one worker: one pass over the hits, one connection.
const scan::Options kSingle = [] {
    scan::Options options;
    options.workers = 1;
    return options;
}();

// No prompt may appear: a database error box is a failed case.
class CountingPrompts : public dialog::Prompts {
public:
    int shown = 0;
    QString last;
    dialog::Button messageBox(const QString& text, dialog::Buttons, const QString&) override {
        ++shown;
        last = text;
        return dialog::Button::Ok;
    }
    bool inputBox(const QString&, const QString&, const QString&, QString&, int) override { return false; }
    bool openFile(dialog::FileDialog&) override { return false; }
    QString chooseFolder(const QString&) override { return QString(); }
    void openLink(const QString&) override {}
    bool startProgram(const QString&, const QStringList&) override { return false; }
    bool print(QWidget*) override { return false; }
};

using Page = std::vector<std::vector<std::string>>;

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// "ID", the eight searched columns, the library column "KID" (shown by
// name), and the hidden "ID".
QStringList gridFields() {
    QStringList fields{QStringLiteral("ID")};
    for (const std::string& column : bench::searchedColumns()) fields << QString::fromStdString(column);
    fields << QStringLiteral("KID") << QStringLiteral("ID");
    return fields;
}

QStringList searchColumns() {
    QStringList columns;
    for (const std::string& column : bench::searchedColumns()) columns << QString::fromStdString(column);
    return columns;
}

// ---------------------------------------------------------------------------
// The program's road: the page data as the main window loads it, then the
// grid filled from it.

struct ProjectRun {
    long long total = -1;
    Page page;
    double ms = 0;
};

bool runProject(Database& db, Grid& grid, const BoundCondition& clause, int offset, ProjectRun& out,
                const scan::Options& options = g_scan) {
    const QStringList fields = gridFields();
    const auto start = std::chrono::steady_clock::now();
    const ResultPageData data = loadResultPageData(db, kTable, clause, offset, kPageSize, fields, fields, options);
    if (!data.total || !data.rows) return false;
    fillResultGrid(&grid, *data.rows);
    out.ms = millisecondsSince(start);
    out.total = *data.total;
    out.page.clear();
    for (int r = 1; r < grid.rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < grid.columnCount(); ++c) cells.push_back(grid.cellText(r, c).toStdString());
        out.page.push_back(std::move(cells));
    }
    return true;
}

// ---------------------------------------------------------------------------
// The bare road: the same statements on one connection, the count as
// "select count(*)" over the list statement.

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

bool prepareBound(sqlite3* db, const QString& sql, const QVariantList& values, Statement& s) {
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &s.stmt, nullptr) != SQLITE_OK) return false;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(s.stmt, i + 1, v.toLongLong());
        } else {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(s.stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    return true;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), std::size_t(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

struct BareRun {
    long long total = -1;
    Page page;
    double ms = 0;
};

bool runBare(sqlite3* db, const BoundCondition& clause, int offset, BareRun& out) {
    const QString statement = QStringLiteral("select * from ") + kTable + clause.text;
    const auto start = std::chrono::steady_clock::now();
    {
        Statement count;
        if (!prepareBound(db, QStringLiteral("select count(*) from (") + statement + ")", clause.values, count) ||
            sqlite3_step(count.stmt) != SQLITE_ROW)
            return false;
        out.total = sqlite3_column_int64(count.stmt, 0);
    }
    QVariantList values = clause.values;
    values << offset << kPageSize;
    Statement page, lookup;
    if (!prepareBound(db, statement + QStringLiteral(" limit ?,?"), values, page)) return false;
    if (!prepareBound(db, QStringLiteral("select ID,MC from klb where  ID = ?"), {}, lookup)) return false;

    // The result columns behind the grid columns, resolved once.
    const QStringList fields = gridFields();
    std::vector<int> index;
    for (const QString& field : fields) {
        const QByteArray name = field.toUtf8();
        int found = -1;
        for (int c = 0; c < sqlite3_column_count(page.stmt); ++c)
            if (name == sqlite3_column_name(page.stmt, c)) found = c;
        index.push_back(found);
    }
    out.page.clear();
    int rc;
    while ((rc = sqlite3_step(page.stmt)) == SQLITE_ROW) {
        std::vector<std::string> cells;
        for (std::size_t j = 0; j < index.size(); ++j) {
            const std::string value = columnText(page.stmt, index[j]);
            if (fields[int(j)] != QLatin1String("KID")) {
                cells.push_back(value);
                continue;
            }
            sqlite3_reset(lookup.stmt);
            sqlite3_bind_text(lookup.stmt, 1, value.data(), int(value.size()), SQLITE_TRANSIENT);
            cells.push_back(sqlite3_step(lookup.stmt) == SQLITE_ROW ? columnText(lookup.stmt, 1) : std::string());
        }
        out.page.push_back(std::move(cells));
    }
    if (rc != SQLITE_DONE) return false;
    out.ms = millisecondsSince(start);
    return true;
}

// ---------------------------------------------------------------------------
// Memory: the growth of the process's peak resident size over a run.

struct ProcessMemory {
    double rss = 0;
    double hwm = 0;
};

ProcessMemory readProcessMemory() {
    ProcessMemory m;
    std::ifstream status("/proc/self/status");
    std::string key;
    double kb;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kb) m.rss = kb * 1024;
        else if (key == "VmHWM:" && status >> kb) m.hwm = kb * 1024;
    }
    return m;
}

// Sets the peak back to the current size (where the system allows it).
void resetPeakResidentSize() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// ---------------------------------------------------------------------------

struct Failures {
    int count = 0;
    void operator()(const std::string& caseName, const std::string& what) {
        ++count;
        std::fprintf(stderr, "FAIL %s: %s\n", caseName.c_str(), what.c_str());
    }
};

// The first differing cell of two pages, or "" when they are the same.
std::string pageDifference(const Page& a, const Page& b) {
    if (a.size() != b.size()) return std::to_string(a.size()) + " rows against " + std::to_string(b.size());
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size()) return "row " + std::to_string(r + 1) + ": different cell counts";
        for (std::size_t c = 0; c < a[r].size(); ++c)
            if (a[r][c] != b[r][c])
                return "row " + std::to_string(r + 1) + " column " + std::to_string(c) + ": \"" + a[r][c] +
                       "\" against \"" + b[r][c] + "\"";
    }
    return std::string();
}

int runOne(const std::string& path, bench::Distribution distribution, int records, int runs, CountingPrompts& prompts,
           Failures& fail) {
    if (!bench::ensureSearchDatabase(path, distribution, records)) {
        fail(path, "the database could not be made");
        return 1;
    }
    Database db;
    if (!db.open(QString::fromStdString(path), false)) {
        fail(path, "cannot open: " + db.lastError().toStdString());
        return 1;
    }
    sqlite3* bare = nullptr;
    if (sqlite3_open_v2(path.c_str(), &bare, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        fail(path, "cannot open it bare");
        return 1;
    }
    Grid grid;
    const QStringList fields = gridFields();
    QStringList captions = fields;
    setUpGridColumns(nullptr, &grid, 22, 1, QList<int>(fields.size(), 60), captions, false);

    const std::string prefix = distribution == bench::Distribution::OneLibrary ? "onelib_" : "tenlib_";
    for (const bench::Term& term : bench::terms()) {
        const std::string name = prefix + term.name;
        const long long planted = bench::plantedHits(path, bench::kSearchedLibrary, term);
        const BoundCondition ascending = buildSearchCondition(searchColumns(), QString::fromUtf8(term.text), false,
                                                              bench::kSearchedLibrary, false);
        const BoundCondition descending = buildSearchCondition(searchColumns(), QString::fromUtf8(term.text), false,
                                                               bench::kSearchedLibrary, true);
        std::vector<double> projectMs, singleMs, bareMs;
        double peakGrowth = 0;
        ProjectRun project, single;
        BareRun reference;
        bool ok = true;
        for (int run = 0; run < runs && ok; ++run) {
            // Rotate which road goes first, so all three see the same machine.
            for (int turn = 0; turn < 3 && ok; ++turn) {
                const int road = (run + turn) % 3;
                if (road == 0) {
                    resetPeakResidentSize();
                    const ProcessMemory before = readProcessMemory();
                    ok = runProject(db, grid, ascending, 0, project);
                    const ProcessMemory after = readProcessMemory();
                    peakGrowth = std::max(peakGrowth, after.hwm - before.rss);
                    projectMs.push_back(project.ms);
                } else if (road == 1) {
                    ok = runProject(db, grid, ascending, 0, single, kSingle);
                    singleMs.push_back(single.ms);
                } else {
                    ok = runBare(bare, ascending, 0, reference);
                    bareMs.push_back(reference.ms);
                }
            }
        }
        if (!ok) fail(name, "a statement failed: " + std::string(sqlite3_errmsg(bare)));

        // The checks.
        const long long expectedRows = std::min<long long>(planted, kPageSize);
        if (ok && planted < 0) fail(name, "the database does not say how many records hold the term");
        if (ok && project.total != planted)
            fail(name, "program count " + std::to_string(project.total) + ", planted " + std::to_string(planted));
        if (ok && single.total != planted)
            fail(name, "one worker's count " + std::to_string(single.total) + ", planted " + std::to_string(planted));
        if (ok && reference.total != planted)
            fail(name, "bare count " + std::to_string(reference.total) + ", planted " + std::to_string(planted));
        if (ok && (long long)(project.page.size()) != expectedRows)
            fail(name, "program page has " + std::to_string(project.page.size()) + " rows, expected " +
                           std::to_string(expectedRows));
        if (ok) {
            const std::string difference = pageDifference(project.page, reference.page);
            if (!difference.empty()) fail(name, "first pages differ: " + difference);
            const std::string singleDifference = pageDifference(single.page, reference.page);
            if (!singleDifference.empty()) fail(name, "first pages of one worker differ: " + singleDifference);
        }
        // The second page and the descending first page, untimed.
        for (const auto& [clause, offset, what] :
             {std::tuple{&ascending, kPageSize, "second pages"}, std::tuple{&descending, 0, "descending pages"}}) {
            ProjectRun p;
            BareRun b;
            if (!runProject(db, grid, *clause, offset, p) || !runBare(bare, *clause, offset, b)) {
                fail(name, std::string(what) + ": a statement failed");
                continue;
            }
            const std::string difference = pageDifference(p.page, b.page);
            if (p.total != b.total || !difference.empty())
                fail(name, std::string(what) + " differ: " + (difference.empty() ? "count" : difference));
        }
        if (prompts.shown) {
            fail(name, "a message box appeared: " + prompts.last.toStdString());
            prompts.shown = 0;
        }

        const double p = median(projectMs), s = median(singleMs), b = median(bareMs);
        std::printf("case=%s records=%d hits=%lld project_ms=%.1f bare_ms=%.1f ratio=%.3f peak_rss_growth_mb=%.1f "
                    "single_ms=%.1f\n",
                    name.c_str(), records, project.total, p, b, b > 0 ? p / b : 0.0, peakGrowth / (1024.0 * 1024.0),
                    s);
        std::fflush(stdout);
    }
    sqlite3_close_v2(bare);
    db.close();
    return 0;
}

// "1m" for 1,000,000, "100k" for 100,000, the number itself otherwise.
std::string sizeName(int records) {
    if (records % 1'000'000 == 0) return std::to_string(records / 1'000'000) + "m";
    if (records % 1000 == 0) return std::to_string(records / 1000) + "k";
    return std::to_string(records);
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    int runs = 0;
    int records = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--workers") == 0 && i + 1 < argc) {
            g_scan.workers = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            records = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--quick] [--records N] [--runs N] [--workers N]\n", argv[0]);
            return 2;
        }
    }
    if (records <= 0) records = quick ? 100'000 : 1'000'000;
    // As the program does before it opens its database.
    configureSqlite();
    if (runs <= 0) runs = quick ? 1 : 5;

    // The grid is a widget: a headless application is enough.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);

    CountingPrompts prompts;
    dialog::install(&prompts);
    Failures fail;
    const std::string folder = QM_BENCH_DIR;
    const std::string size = sizeName(records);
    runOne(folder + "/search-onelib-" + size + ".kdb", bench::Distribution::OneLibrary, records, runs, prompts, fail);
    runOne(folder + "/search-tenlib-" + size + ".kdb", bench::Distribution::TenLibraries, records, runs, prompts, fail);
    dialog::install(nullptr);
    if (fail.count) std::fprintf(stderr, "%d check(s) failed\n", fail.count);
    return fail.count ? 1 : 0;
}
