#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace qorva::datagen {

enum class Tamanho { Pequeno, Demonstracao, Grande };

// The largest factor `Opcoes::escala` takes: the keys numbered apart from
// the scaled rows start the factor times as far, and must fit an INTEGER.
inline constexpr int kEscalaMaxima = 20;

std::optional<Tamanho> tamanhoDeTexto(const QString &texto);

// The client's state the current-net-revenue annex picks its model by.
enum class Uf { RS, SP, RO, GO, PI, MA };

std::optional<Uf> ufDeTexto(const QString &texto);
QString ufSigla(Uf uf);

struct Opcoes {
    Tamanho tamanho = Tamanho::Pequeno;
    int ano = 2024;
    QString pastaSaida;     // the suite's data folder; made absolute
    bool substitui = false; // replace existing database files
    // The large size's LicitaCon procurements and contracts of the current
    // year times this factor (benchmarks time the export on a multiple of
    // the volume).
    int escalaLicitacoes = 1;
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

struct Resultado {
    QString arquivoIni;
    QString baseAtual;
    QString baseAnterior;
    QString pastaPAD; // the PAD output root of the parameter row (pastaSaida/SIAPC/)
    // The demo only: last December's PAD files of the consolidated group,
    // with that year's BVMOVANT_<year - 1>.TXT
    // (pastaSaida/SIAPC/<year - 1>_MES_12/GRUPO_1/), and the user's folder whose
    // settings file points the PAD window at them (pastaSaida/USUARIO/).
    QString pastaAnterior;
    QString pastaUsuario;
};

// Writes pastaSaida/KVOL.INI, the databases of `ano` and `ano - 1`
// (pastaSaida/ARQ<y>/KVOL<y>.FDB) and the definitions database
// (pastaSaida/TABDEF/TCE_PCASP.FDB), and gives the current year the module's
// parameter row with the PAD output root pastaSaida/SIAPC/ (created). The demo
// also gets last December's PAD files, written by the program's own export
// from the previous year's database, and a user's folder whose settings file
// names them. The same options always give the same data.
// Throws std::runtime_error with a Portuguese message, also when a database
// file exists and `substitui` is off or the factor is out of its range.
Resultado gera(const Opcoes &opcoes);

// Builds one fiscal year's database at `caminho` (which must not exist).
void geraAno(const QString &caminho, int ano, Tamanho tamanho, int escalaLicitacoes = 1, Uf uf = Uf::RS,
                  int escala = 1);

// The suite configuration file for the data folder `pasta`, in Windows-1252
// with CRLF line ends.
QByteArray kvolIni(const QString &pasta, int ano);

} // namespace qorva::datagen
