// The search road over 1,000,000 records: the count and the first page of a
// search through the program's own data layer, against the same statements
// run bare on the SQLite C API, and the memory that a count takes.
//
// Run by hand: qm_bench_search [Google Benchmark options]. The database is
// made on the first run and kept in the build folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "browse/result_page.h"
#include "platform/dialogs.h"
#include "search_database.h"

namespace {

constexpr int kPageSize = 200;
constexpr double kMiB = 1024.0 * 1024.0;
const QString kTable = QStringLiteral("qvsj_yh");

// No prompt may appear during a measurement; any that does is counted and
// fails the benchmark that raised it.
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

CountingPrompts g_prompts;
std::string g_path;
Database g_db;               // the program's data layer
sqlite3* g_bare = nullptr;   // a connection of its own for the bare runs

// The clause the search builds for "所有字段" over the eight columns of one
// library: live records, that library, ascending ID.
BoundCondition searchClause(const QString& searchText) {
    const QString pattern = QStringLiteral("%") + searchText + QStringLiteral("%");
    QStringList tests;
    QVariantList values;
    for (const std::string& column : bench::searchedColumns()) {
        tests << QString::fromStdString(column) + QStringLiteral(" like ?");
        values << pattern;
    }
    values << QString::fromUtf8(bench::kLibraryId);
    return BoundCondition(QStringLiteral(" where (") + tests.join(QStringLiteral(" or ")) +
                              QStringLiteral(") and SC <> '1' and KID = ? ORDER BY ID"),
                          values);
}

// "ID", the eight columns, the library column "KID", and the hidden "ID".
QStringList gridFields() {
    QStringList fields{QStringLiteral("ID")};
    for (const std::string& column : bench::searchedColumns()) fields << QString::fromStdString(column);
    fields << QStringLiteral("KID") << QStringLiteral("ID");
    return fields;
}

const BoundCondition& rareClause() {
    static const BoundCondition clause = searchClause(QString::fromUtf8(bench::kRareWord));
    return clause;
}
const BoundCondition& commonClause() {
    static const BoundCondition clause = searchClause(QString::fromUtf8(bench::kCommonWord));
    return clause;
}

// ---------------------------------------------------------------------------
// Through the program's data layer.

struct ProjectResult {
    qint64 total = -1;
    QVector<QStringList> rows;
    double countSeconds = 0;
    double pageSeconds = 0;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool runProject(const BoundCondition& clause, ProjectResult& out) {
    const QStringList fields = gridFields();
    auto start = std::chrono::steady_clock::now();
    const std::optional<qint64> total = countResultRows(g_db, kTable, clause);
    out.countSeconds = secondsSince(start);
    start = std::chrono::steady_clock::now();
    std::optional<QVector<QStringList>> rows = fetchResultRows(g_db, kTable, clause, 0, kPageSize, fields, fields);
    out.pageSeconds = secondsSince(start);
    if (!total || !rows) return false;
    out.total = *total;
    out.rows = std::move(*rows);
    return true;
}

// ---------------------------------------------------------------------------
// The same statements, bare.

struct BareResult {
    long long total = -1;
    std::vector<std::vector<std::string>> rows;
    double countSeconds = 0;
    double pageSeconds = 0;
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

bool prepareBound(const QString& sql, const QVariantList& values, Statement& s) {
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(g_bare, utf8.constData(), int(utf8.size()), &s.stmt, nullptr) != SQLITE_OK) return false;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        if (v.typeId() == QMetaType::Int) {
            sqlite3_bind_int(s.stmt, i + 1, v.toInt());
        } else {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(s.stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    return true;
}

const char* columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// countByStepping false: "select count(*) from (statement)", the way the data
// layer counts. true: the statement itself, stepped to its end.
bool runBare(const BoundCondition& clause, BareResult& out, bool countByStepping = false) {
    const QString statement = QStringLiteral("select * from ") + kTable + clause.text;

    auto start = std::chrono::steady_clock::now();
    {
        Statement count;
        const QString sql = countByStepping ? statement : QStringLiteral("select count(*) from (") + statement + ")";
        if (!prepareBound(sql, clause.values, count)) return false;
        if (countByStepping) {
            long long n = 0;
            int rc;
            while ((rc = sqlite3_step(count.stmt)) == SQLITE_ROW) ++n;
            if (rc != SQLITE_DONE) return false;
            out.total = n;
        } else {
            if (sqlite3_step(count.stmt) != SQLITE_ROW) return false;
            out.total = sqlite3_column_int64(count.stmt, 0);
        }
    }
    out.countSeconds = secondsSince(start);

    start = std::chrono::steady_clock::now();
    QVariantList values = clause.values;
    values << 0 << kPageSize;
    Statement page;
    Statement lookup;
    if (!prepareBound(statement + QStringLiteral(" limit ?,?"), values, page)) return false;
    if (!prepareBound(QStringLiteral("select ID,MC from klb where  ID = ?"), {}, lookup)) return false;

    // Result columns by name, resolved once.
    const QStringList fields = gridFields();
    std::vector<int> index;
    int kid = -1;
    for (const QString& field : fields) {
        const QByteArray name = field.toUtf8();
        int found = -1;
        for (int c = 0; c < sqlite3_column_count(page.stmt); ++c)
            if (name == sqlite3_column_name(page.stmt, c)) found = c;
        index.push_back(found);
        if (field == QLatin1String("KID")) kid = int(index.size()) - 1;
    }

    out.rows.clear();
    int rc;
    while ((rc = sqlite3_step(page.stmt)) == SQLITE_ROW) {
        std::vector<std::string> cells;
        cells.reserve(index.size());
        for (std::size_t j = 0; j < index.size(); ++j) {
            const int c = index[j];
            if (int(j) != kid) {
                cells.emplace_back(columnText(page.stmt, c));
                continue;
            }
            sqlite3_reset(lookup.stmt);
            sqlite3_bind_text(lookup.stmt, 1, columnText(page.stmt, c), -1, SQLITE_TRANSIENT);
            cells.emplace_back(sqlite3_step(lookup.stmt) == SQLITE_ROW ? columnText(lookup.stmt, 1) : "");
        }
        out.rows.push_back(std::move(cells));
    }
    if (rc != SQLITE_DONE) return false;
    out.pageSeconds = secondsSince(start);
    return true;
}

// Both roads must show the same page.
bool samePage(const ProjectResult& a, const BareResult& b) {
    if (a.total != b.total || a.rows.size() != qsizetype(b.rows.size())) return false;
    for (qsizetype r = 0; r < a.rows.size(); ++r) {
        if (a.rows[r].size() != qsizetype(b.rows[r].size())) return false;
        for (qsizetype c = 0; c < a.rows[r].size(); ++c)
            if (a.rows[r][c] != QString::fromStdString(b.rows[r][c])) return false;
    }
    return true;
}

bool checkPrompts(benchmark::State& state) {
    if (g_prompts.shown == 0) return true;
    const std::string message = "a message box appeared: " + g_prompts.last.toStdString();
    state.SkipWithError(message.c_str());
    return false;
}

// ---------------------------------------------------------------------------
// Benchmarks

void BM_ProjectCountAndPage(benchmark::State& state) {
    ProjectResult result;
    for (auto _ : state) {
        if (!runProject(rareClause(), result)) {
            state.SkipWithError("the data layer failed");
            return;
        }
    }
    state.counters["hits"] = double(result.total);
    state.counters["rows"] = double(result.rows.size());
    checkPrompts(state);
}

void BM_BareCountAndPage(benchmark::State& state) {
    const bool stepping = state.range(0) != 0;
    BareResult result;
    for (auto _ : state) {
        if (!runBare(rareClause(), result, stepping)) {
            state.SkipWithError(sqlite3_errmsg(g_bare));
            return;
        }
    }
    state.counters["hits"] = double(result.total);
    state.counters["rows"] = double(result.rows.size());
}

// Both roads in the same iteration, in rotating order, so that both see the
// same machine state: the data layer, the bare statements with the count the
// data layer uses (count(*) over the statement), and the bare statements with
// the statement itself stepped to its end. The iteration time is the data
// layer's; "ratio" is data layer over the first bare road, "ratio_stepping"
// over the second.
void BM_ProjectOverBare(benchmark::State& state) {
    ProjectResult a;
    BareResult b, c;
    double countA = 0, pageA = 0, countB = 0, pageB = 0, countC = 0, pageC = 0;
    int turn = 0;
    for (auto _ : state) {
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k) {
            switch ((turn + k) % 3) {
            case 0: ok = runProject(rareClause(), a); break;
            case 1: ok = runBare(rareClause(), b, false); break;
            default: ok = runBare(rareClause(), c, true); break;
            }
        }
        ++turn;
        if (!ok || !samePage(a, b) || !samePage(a, c)) {
            state.SkipWithError(ok ? "the roads gave different pages" : "a statement failed");
            return;
        }
        countA += a.countSeconds;
        pageA += a.pageSeconds;
        countB += b.countSeconds;
        pageB += b.pageSeconds;
        countC += c.countSeconds;
        pageC += c.pageSeconds;
        state.SetIterationTime(a.countSeconds + a.pageSeconds);
    }
    const double n = double(state.iterations());
    state.counters["hits"] = double(a.total);
    state.counters["project_count_ms"] = countA / n * 1e3;
    state.counters["project_page_ms"] = pageA / n * 1e3;
    state.counters["bare_count_ms"] = countB / n * 1e3;
    state.counters["bare_page_ms"] = pageB / n * 1e3;
    state.counters["bare_stepping_count_ms"] = countC / n * 1e3;
    state.counters["ratio"] = (countA + pageA) / (countB + pageB);
    state.counters["ratio_stepping"] = (countA + pageA) / (countC + pageC);
    state.counters["page_ratio"] = pageA / pageB;
    checkPrompts(state);
}

// Process memory figures from /proc/self/status, in bytes.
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

// Resets the peak resident size to the current one; false where the system
// does not allow it (then the peak growth below is only a lower bound).
bool resetPeakResidentSize() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// The memory that one count takes: the growth of SQLite's allocation peak and
// of the process's peak resident size while the count runs.
void BM_CountMemory(benchmark::State& state) {
    const BoundCondition& clause = state.range(0) == 0 ? rareClause() : commonClause();
    double sqlitePeak = 0, residentPeak = 0, residentAfter = 0;
    qint64 hits = -1;
    bool reset = true;
    for (auto _ : state) {
        sqlite3_memory_highwater(1);
        const double sqliteBefore = double(sqlite3_memory_used());
        reset = resetPeakResidentSize() && reset;
        const ProcessMemory before = readProcessMemory();

        const std::optional<qint64> total = countResultRows(g_db, kTable, clause);

        const ProcessMemory after = readProcessMemory();
        const double sqliteHigh = double(sqlite3_memory_highwater(0));
        if (!total) {
            state.SkipWithError("the count failed");
            return;
        }
        hits = *total;
        sqlitePeak = std::max(sqlitePeak, sqliteHigh - sqliteBefore);
        residentPeak = std::max(residentPeak, after.hwm - before.rss);
        residentAfter = std::max(residentAfter, after.rss - before.rss);
    }
    state.counters["hits"] = double(hits);
    state.counters["sqlite_peak_growth_MiB"] = sqlitePeak / kMiB;
    state.counters["peak_rss_growth_MiB"] = residentPeak / kMiB;
    state.counters["rss_growth_MiB"] = residentAfter / kMiB;
    state.counters["peak_reset"] = reset ? 1 : 0;
    checkPrompts(state);
}

BENCHMARK(BM_CountMemory)->ArgName("all")->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectCountAndPage)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_BareCountAndPage)->ArgName("stepping")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ProjectOverBare)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    g_path = std::string(QM_BENCH_DIR) + "/search-1m.kdb";
    if (!bench::ensureSearchDatabase(g_path)) return 1;
    std::fprintf(stderr, "Database: %s\n", g_path.c_str());

    dialog::install(&g_prompts);
    if (!g_db.open(QString::fromStdString(g_path), false)) {
        std::fprintf(stderr, "cannot open %s: %s\n", g_path.c_str(), g_db.lastError().toStdString().c_str());
        return 1;
    }
    if (sqlite3_open_v2(g_path.c_str(), &g_bare, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", g_path.c_str());
        return 1;
    }

    // One bare count first, so that every measurement reads a warm file.
    BareResult warm;
    runBare(commonClause(), warm);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    dialog::install(nullptr);
    g_db.close();
    sqlite3_close_v2(g_bare);
    return g_prompts.shown == 0 ? 0 : 1;
}
