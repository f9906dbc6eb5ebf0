#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace qorva::datagen {

enum class Size { Tiny, Demo, Large };

// The largest factor `Options::escala` takes: the keys numbered apart from
// the scaled rows start the factor times as far, and must fit an INTEGER.
inline constexpr int kEscalaMaxima = 20;

std::optional<Size> parseSize(const QString &text);

// The client's state the current-net-revenue annex picks its model by.
enum class Uf { RS, SP, RO, GO, PI, MA };

std::optional<Uf> parseUf(const QString &text);
QString ufSigla(Uf uf);

struct Options {
    Size size = Size::Tiny;
    int year = 2024;
    QString outDir;     // the suite's data folder; made absolute
    bool force = false; // replace existing database files
    // The large size's LicitaCon procurements and contracts of the current
    // year times this factor (benchmarks time the export on a multiple of
    // the volume).
    int procurementScale = 1;
    // Every movement of the municipality times this factor (1 to
    // kEscalaMaxima): commitments with their liquidations, payments and
    // invoices, revenue and its receipts, extra-budgetary movement, the
    // journal, payroll, suppliers, procurements with their items, documents
    // and contracts. Registers and code tables (entities, budget and revenue
    // lines, chart of accounts, bank accounts) stay as they are; amounts per
    // row stay alike, so the year's totals grow by the factor too. 1 writes
    // the same data as before the factor existed.
    int escala = 1;
    // The client record's state (`CADCLI.EST`) and the data its annex reads.
    Uf uf = Uf::RS;
    // Told each step as it ends, one line of text in Portuguese (what was
    // made, with its count of rows); nothing when empty. The data do not
    // depend on it.
    std::function<void(const QString &linha)> progresso;
};

struct Result {
    QString iniPath;
    QString currentDatabase;
    QString previousDatabase;
    QString pastaPAD; // the PAD output root of the parameter row (outDir/SIAPC/)
    // The demo only: last December's PAD files of the consolidated group,
    // with that year's BVMOVANT_<year - 1>.TXT
    // (outDir/SIAPC/<year - 1>_MES_12/GRUPO_1/), and the user's folder whose
    // settings file points the PAD window at them (outDir/USUARIO/).
    QString pastaAnterior;
    QString pastaUsuario;
};

// Writes outDir/KVOL.INI, the databases of `year` and `year - 1`
// (outDir/ARQ<y>/KVOL<y>.FDB) and the definitions database
// (outDir/TABDEF/TCE_PCASP.FDB), and gives the current year the module's
// parameter row with the PAD output root outDir/SIAPC/ (created). The demo
// also gets last December's PAD files, written by the program's own export
// from the previous year's database, and a user's folder whose settings file
// names them. The same options always give the same data.
// Throws std::runtime_error with a Portuguese message, also when a database
// file exists and `force` is off or the factor is out of its range.
Result generate(const Options &options);

// Builds one fiscal year's database at `path` (which must not exist).
void generateYear(const QString &path, int year, Size size, int procurementScale = 1, Uf uf = Uf::RS,
                  int escala = 1);

// The suite configuration file for the data folder `dir`, in Windows-1252
// with CRLF line ends.
QByteArray kvolIni(const QString &dir, int year);

} // namespace qorva::datagen
