#pragma once

#include "ArquivoLicitaCon.h"
#include "ContextoLicitaCon.h"
#include "Enviados.h"
#include "Execucao.h"
#include "ItensLicitaCon.h"
#include "DestinoMensagens.h"
#include "ServicosLicitaCon.h"

#include <QDate>
#include <QHash>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qorva {
class Tdm;
}

namespace qorva::licitacon {

// A generator writes its file: it opens it with ServicosLicitaCon::abreArquivo,
// writes the header and its records and closes it with fecha().
using GeradorLicitaCon = std::function<void(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)>;
// The sent-flag update that follows the last file, given what the run's
// snapshot selected.
using MarcaEnviadosLicitaCon =
    std::function<void(const ContextoLicitaCon &ctx, db::Conexao &db, const SelecaoEnviados &selecao)>;

// Generators by name. The run calls them in the fixed order of
// ItensLicitaCon(); a file without a generator is skipped.
class RegistroGeradoresLicitaCon {
public:
    // nome: a generator's name ("GeraPessoas") or its file ("PESSOAS.txt");
    // throws std::invalid_argument for any other.
    void registra(const QString &nome, GeradorLicitaCon gerador);
    const GeradorLicitaCon *gerador(const QString &nome) const;
    void registraMarcaEnviados(MarcaEnviadosLicitaCon marca) { marca_ = std::move(marca); }
    const MarcaEnviadosLicitaCon *marcaEnviados() const { return marca_ ? &marca_ : nullptr; }

    // The program's generators (RegistraGeradoresLicitaCon).
    static const RegistroGeradoresLicitaCon &padrao();

private:
    QHash<QString, GeradorLicitaCon> geradores_;
    MarcaEnviadosLicitaCon marca_;
};

// Fills the registry with the program's generators; each adds its line there.
void RegistraGeradoresLicitaCon(RegistroGeradoresLicitaCon &registro);

// What the export window hands over when the user presses "Gerar Arquivos".
struct PedidoLicitaCon {
    exportacao::TipoEscopo gerarPor = exportacao::TipoEscopo::Entidade;
    std::optional<int> codigo; // the entity's or the group's code; none when not given
    QDate fim;                 // the end date; invalid when none was given
    QString pasta;             // the output folder as typed
    ParametrosLicitaCon parametros;
};

// The outcome of the checks: the context of the run, or the findings that
// refuse it, each followed by an empty line, for the errors tab.
struct ValidacaoLicitaCon {
    std::optional<ContextoLicitaCon> contexto;
    QStringList mErro;
};

struct ResultadoLicitaCon {
    exportacao::Desfecho desfecho;
    QString mensagem;
    TipoMensagem tipo;
    QStringList semGerador; // files without a generator yet
    QStringList memo;       // the error memo after a run with findings
};

// The error list as the error memo shows it after a run: per finding an
// empty line, then "Erro: ", "Tipo: ", "Identificação: " and "Solução: ".
QStringList MemoErros(const exportacao::ListaErros &erros);

using exportacao::CabecalhoRelErros;

// The LicitaCon export engine over the data module: preparation and checks,
// the run of the 22 files, the error list. Headless; the window sees the run
// through the observer.
class TdmLicitacon {
public:
    explicit TdmLicitacon(Tdm &dm, exportacao::ObservadorExportacao *observador = nullptr,
                          const QString &pastaErros = {});

    Tdm &dm() { return dm_; }
    db::Conexao &db();
    exportacao::Execucao &execucao() { return run_; }
    const exportacao::Execucao &execucao() const { return run_; }
    void setObservador(exportacao::ObservadorExportacao *observador) { run_.setObservador(observador); }

    // The run date of the header lines; the computer's date by default.
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };
    // The settings file in which each preparation records the output folder
    // (the user's own by default); empty records nothing.
    QString arquivoConfiguracao;

    // Prepares a run: records the output folder in the settings, recreates
    // the error list (empty, also written as "LOG_ERROS_QORVAX.XML"), loads
    // the scope and builds the header line and layout version, then checks
    // the inputs. Any finding refuses the run: no context, every finding listed.
    ValidacaoLicitaCon valida(const PedidoLicitaCon &pedido);

    // One run over an accepted context: the 22 files of the output folder
    // and the documents an earlier run saved there are removed, the
    // generators run in their fixed order inside one read-only snapshot of
    // the database, then the sent-flag update in a transaction of its own
    // (skipped while a file has no generator). A stop
    // request ends it after the current file, with no sent-flag update.
    ResultadoLicitaCon GERA_LICITACON(const ContextoLicitaCon &ctx,
                                      const RegistroGeradoresLicitaCon &registro = RegistroGeradoresLicitaCon::padrao());

    // The stop button: the run ends after the current file.
    void Parar() { run_.Parar(); }

    // A finding not tied to a file being written.
    bool GravaErro(const QString &SEQ, const QString &TIPO, const QString &ID, const QString &ERRO,
                   const QString &SOLUCAO)
    {
        return run_.GravaErro(SEQ, TIPO, ID, ERRO, SOLUCAO);
    }

    // One heading value of an entity: Campo "NOME", "ENDERECO", "CNPJ" or
    // "ENTI"; TIPO 1 an entity (its own values when MNOME is "T", else the
    // client's), 2 a group, 0 consolidated.
    QString Retorna_Entidade(const QString &Campo, const QString &Entidade, int TIPO);
    // The heading of the printed problem list: the client's entity and the fiscal year.
    CabecalhoRelErros cabecalhoRelErros();

private:
    Tdm &dm_;
    exportacao::Execucao run_;
};

} // namespace qorva::licitacon
