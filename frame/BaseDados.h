#pragma once

#include "Banco.h"
#include "Inicio.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qorva {

// How the first connection of the current year waits: a task that probes
// and opens the database. By default it runs at once in the caller's thread;
// the program runs it beside its message loop with the wait window shown.
using EsperaConexao = std::function<void(const std::function<void()> &tarefa)>;
void defineEsperaConexao(EsperaConexao espera);

// The start-up message for a current-year database that does not open: the
// fixed text, then the location tried and the database's reason on a second line.
QString mensagemBaseNaoEncontrada(const QString &local, const QString &motivo);

// The start-up message for a current-year database file that is there but
// does not open as a database (damaged, empty, read-only): the fixed text,
// then the location and what is wrong with it.
QString mensagemBaseIlegivelInicio(const QString &local, const QString &motivo);

// A previous year's database file that is there but does not open: the file
// and what is wrong with it.
QString mensagemBaseAnteriorIlegivel(const QString &local, const QString &motivo);

// How a connection is set up just before it connects.
struct DadosConexao {
    QString base;      // location handed to the Firebird client
    QString bibliotecaCliente; // the configured client library (recorded; the platform's own client is used)
};

// The database data module: the connections of the current year, the year
// before and the definitions database, the client record and the entity
// lock dates. Created first, alive until the program ends.
class Tdm {
public:
    // Connects the current year's database and reads the client record.
    // Throws ErroFatal (after telling the user) when the database is missing
    // or held by another process.
    Tdm();
    // For the tools: the program's schema gate runs once connected, before
    // anything else reads the database; its refusal is an ErroAplicacao with the
    // gate's message.
    struct ComPortaoEsquema {};
    explicit Tdm(ComPortaoEsquema);
    ~Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    db::Conexao &Conexao();
    // Closes and reopens the current-year connection (after a lost connection).
    void reconecta();
    // The previous year's database, connected at first use. When it is missing
    // the user is warned and the ErroBanco of the failed connection propagates;
    // when another process holds it, ErroAplicacao says so (as for the next two).
    db::Conexao &ConexaoAnt();
    // The suite's definitions database, connected at first use.
    db::Conexao &ConexaoPCASP();

    // What the before-connect steps decide; no connection is made.
    static DadosConexao dadosConexao();
    static DadosConexao dadosConexaoAnt();
    static DadosConexao dadosConexaoPCASP();

    // The client record (CADCLI), read again on demand.
    const db::Registro &cliente() const { return *cliente_; }
    void recarregaCliente();
    // The fiscal year of the client record (MEXER), read with the record; 0
    // when the record names no year (AnoDoExercicio).
    int exercicio() const { return exercicio_; }

    IdentidadeUsuario usuario;
    QString KVOL_Codigo;
    QString KVOL_Usuario_Lido;
    void defineUsuario(const IdentidadeUsuario &u);

    // True when the database of year anoAnt exists in the previous-year folder
    // and opens; false when there is no such file; ErroAplicacao, naming the file
    // and the reason, when it exists but does not open (held by another
    // process, damaged, a server that does not answer...).
    static bool AbreConexaoAnoAnterior(int anoAnt, const QString &pathAnoAnt);

    // tipo "TRA" (TRAVA) or "TDO" (TRAVADIARIO); other values change nothing.
    void LimpaTravaEntidade(const QString &tipo, int empresa);
    // Writes the lock date unless the stored one is later; an invalid date changes nothing.
    void AtualizaTravaEntidade(const QString &tipo, int empresa, const QDate &data);

private:
    db::Conexao conexao_;
    db::Conexao conexaoAnt_;
    db::Conexao conexaoPcasp_;
    std::optional<db::Registro> cliente_;
    int exercicio_ = 0;
};

// The year a fiscal-year text names: four digits, blanks around them
// ignored; 0 for anything else (empty, "24", "20x4").
int AnoDoExercicio(const QString &texto);
// The fiscal year as shown to the user: empty when unknown (0).
QString TextoDoExercicio(int ano);

} // namespace qorva
